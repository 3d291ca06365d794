#include "game/gameplay/LeaderboardDogAnim.h"

#include "engine/core/Time.h"
#include "engine/render/Image.h"
#include "engine/resources/Reflection.h"
#include "engine/resources/Resources.h"

void LeaderboardDogAnim::Reflect(TypeInfo& t) {
    t.Field("image", &LeaderboardDogAnim::image).Field("animInterval", &LeaderboardDogAnim::animInterval);
}

void LeaderboardDogAnim::Awake() {
    if (!image) image = GetComponent<Image>();
}

void LeaderboardDogAnim::Init(int skinId) {
    std::vector<std::shared_ptr<Sprite>> frames;
    for (int n : NormalAnimIndexs)
        frames.push_back(Resources::LoadSprite("Mirelo/SquareUI", "dog_" + std::to_string(skinId) + "_" + std::to_string(n)));
    wormAnimDict[LeaderboardDogAnimType_Normal] = std::move(frames);
    PlayAnim(LeaderboardDogAnimType_Normal, true);
}

void LeaderboardDogAnim::PlayAnim(int type, bool loop) {
    lastType = type;
    currentAnimList = wormAnimDict[type];
    animIndex = 0;
    looping = loop;
    animing = true;
    NextFrame();
}

void LeaderboardDogAnim::NextFrame() {
    lastAnimTime = elpasedTime;
    if (currentAnimList.empty()) return;
    if (Image* picture = image.Get()) picture->sprite = currentAnimList[static_cast<size_t>(animIndex)];
    if (++animIndex >= static_cast<int>(currentAnimList.size())) {
        animIndex = 0;
        if (!looping) animing = false;   // the last frame stays
    }
}

void LeaderboardDogAnim::Update() {
    elpasedTime += Time::deltaTime;
    if (animing && elpasedTime - lastAnimTime >= animInterval) NextFrame();
}
