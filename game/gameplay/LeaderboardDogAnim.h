#pragma once
// The dog of a leaderboard row, on a UI image: Init(skin) plays its frames "dog_<skin>_<n>" in the
// order of NormalAnimIndexs, looped, a frame every 0.13 s.
#include "engine/core/Component.h"
#include "engine/resources/Sprite.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

class Image;
class TypeInfo;

enum LeaderboardDogAnimType : int { LeaderboardDogAnimType_Normal = 1 };

class LeaderboardDogAnim : public Component {
public:
    static void Reflect(TypeInfo& t);
    static constexpr std::array<int, 26> NormalAnimIndexs{1, 1, 2, 3, 4, 2, 3, 4, 1, 5, 5, 5, 1,
                                                          6, 6, 6, 1, 1, 7, 1, 1, 1, 1, 1, 1, 1};

    Ref<Image> image;
    std::map<int, std::vector<std::shared_ptr<Sprite>>> wormAnimDict;
    bool animing = false;
    int animIndex = 0;
    std::vector<std::shared_ptr<Sprite>> currentAnimList;
    float animInterval = 0.13f;
    float lastAnimTime = 0;
    float elpasedTime = 0;
    bool looping = false;
    int lastType = 0;

    void Init(int skinId);
    void PlayAnim(int type, bool loop);

protected:
    void Awake() override;
    void Update() override;

private:
    void NextFrame();
};
