#pragma once
// A frame animation on a sprite renderer (or, without one, a UI image): lists of frames by kind, each
// kind with its interval.
#include "engine/core/Component.h"
#include "engine/resources/Sprite.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class Image;
class SpriteRenderer;
class TypeInfo;

class BaseAnim : public Component {
public:
    Ref<SpriteRenderer> image;
    Ref<Image> uiImage;   // drawn on when there is no sprite renderer
    std::map<int, std::vector<std::shared_ptr<Sprite>>> baseAnimDict;
    std::map<int, float> baseTimeDict;
    bool animing = false;
    int animIndex = 0;
    std::vector<std::shared_ptr<Sprite>> currentAnimList;
    float animInterval = 0.06f;
    float lastAnimTime = 0;
    float elpasedTime = 0;
    bool looping = false;
    // Seconds a looping animation rests on its first picture after each loop, so an animal on a
    // still screen moves now and then instead of drawing frames all the time (0: no rest).
    float loopRest = 0;
    // Shows the first picture of what it plays and never moves on (the level miniatures).
    bool still = false;

    static void Reflect(TypeInfo& t);

    // Fills the frame lists; the derived animations choose their frames here.
    virtual void Init() {}

    // One frame per entry n of `indexs`: the "SquareUI" sprite prefix + n.
    void AddAnims(const std::vector<int>& indexs, const std::string& prefix, int type);
    void AddTime(int type, float time) { baseTimeDict[type] = time; }
    void PlayAnim(int type, bool loop);
    void StopAnim() { animing = false; }
    void UpdateCurrentAnimFrame();
    // Seconds from the picture shown to the next one.
    float CurrentDelay() const { return resting_ ? animInterval + loopRest : animInterval; }

    static constexpr const char* kAtlas = "Mirelo/SquareUI";

protected:
    void Awake() override;
    void Start() override { Init(); }
    void Update() override;
    // Due when the next picture is: a looping animal costs a few frames a second, not sixty.
    double SecondsUntilDue() const override;

private:
    bool loopDone_ = false;   // a whole loop was shown: the next first picture rests
    bool resting_ = false;    // the picture shown is a first picture that rests
};
