/*
 * Plays an effect through the hook when set, otherwise through AudioPlayer.
 */
#include "game/player/FlowHooks.h"

#include "game/frame/AudioPlayer.h"

void FlowHooks::PlayEffect(const std::string& key) {
    if (playEffect)
        playEffect(key);
    else
        AudioPlayer::Instance()->PlayEffectByKey(key);
}
