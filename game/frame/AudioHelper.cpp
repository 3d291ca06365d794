/*
 * Drops a request that comes too soon after the last accepted one for the same key, measured on a
 * clock that Update advances.
 */
#include "game/frame/AudioHelper.h"

#include "engine/core/Time.h"
#include "game/frame/AudioPlayer.h"

void AudioHelper::PlayAudio(const std::string& key, float maxInterval) {
    if (auto last = lastPlayTimeMap.find(key); last != lastPlayTimeMap.end())
        if (elpasedTime - last->second < maxIntervalMap[key]) return;
    // The first interval given for a key stays its interval.
    maxIntervalMap.try_emplace(key, maxInterval);
    // A dropped request does not move this time: with an interval of 0.3 and a start at 2.0, 2.2
    // is dropped and 2.4 plays.
    lastPlayTimeMap[key] = elpasedTime;
    AudioPlayer::Instance()->PlayEffectByKey(key, false, 1, 1);
}

void AudioHelper::Update() { elpasedTime += Time::deltaTime; }
