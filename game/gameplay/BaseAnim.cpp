/*
 * Steps through a kind's sprites on a clock of its own, which Update advances. PlayAnim copies the
 * kind's list and shows its first frame at once; after that UpdateCurrentAnimFrame shows the frame
 * at animIndex and moves the index on each time CurrentDelay has passed. A kind's list must be
 * filled before it is played, or the old picture stays.
 */
#include "game/gameplay/BaseAnim.h"

#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"

#include <algorithm>

void BaseAnim::Reflect(TypeInfo& t) {
    t.Field("image", &BaseAnim::image).Field("animInterval", &BaseAnim::animInterval);
}

void BaseAnim::Awake() {
    if (!image) image = GetComponent<SpriteRenderer>();
    if (!uiImage) uiImage = GetComponent<Image>();
}

void BaseAnim::AddAnims(const std::vector<int>& indexs, const std::string& prefix, int type) {
    std::vector<std::shared_ptr<Sprite>> frames;
    for (int n : indexs) frames.push_back(Resources::LoadSprite(kAtlas, prefix + std::to_string(n)));
    baseAnimDict[type] = std::move(frames);
}

void BaseAnim::PlayAnim(int type, bool loop) {
    animIndex = 0;
    animing = true;
    currentAnimList = baseAnimDict[type];
    looping = loop;
    lastAnimTime = 0;
    loopDone_ = resting_ = false;
    // A kind with no entry in baseTimeDict keeps the interval in force, which may be the last
    // kind's.
    if (auto it = baseTimeDict.find(type); it != baseTimeDict.end()) animInterval = it->second;
    UpdateCurrentAnimFrame();
    if (still) animing = false;
}

void BaseAnim::UpdateCurrentAnimFrame() {
    lastAnimTime = elpasedTime;
    resting_ = false;
    if (currentAnimList.empty()) return;
    const std::shared_ptr<Sprite>& frame = currentAnimList[static_cast<size_t>(animIndex)];
    if (SpriteRenderer* r = image.Get())
        r->sprite = frame;
    else if (Image* ui = uiImage.Get())
        ui->sprite = frame;
    // loopDone_ is still false in the first round, so rests begin with the second: with
    // animInterval 0.06 and loopRest 2 that picture stays 2.06 s.
    if (animIndex == 0 && loopDone_) resting_ = loopRest > 0;
    animIndex += 1;
    if (animIndex >= static_cast<int>(currentAnimList.size())) {
        animIndex = 0;
        if (!looping) animing = false;   // the last frame stays shown
        loopDone_ = true;
    }
}

double BaseAnim::SecondsUntilDue() const {
    if (!animing || Time::timeScale <= 0) return kNotDue;
    // The time left is on the scaled clock: 0.06 at a time scale of 0.5 means waiting 0.12 s.
    return std::max(0.0, static_cast<double>(lastAnimTime + CurrentDelay() - elpasedTime) / Time::timeScale);
}

void BaseAnim::Update() {
    elpasedTime += Time::deltaTime;
    if (animing && elpasedTime - lastAnimTime >= CurrentDelay()) UpdateCurrentAnimFrame();
}
