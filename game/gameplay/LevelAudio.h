#pragma once
// The sounds and vibrations of a level (water, washing, the outcome), by key. Sounds are effect
// nodes of the running scene and end with it; the player's "effect_on" and "vibrate_on" switches
// are honoured. When the game-wide AudioPlayer arrives, these calls forward to it.
#include <string>

class LevelAudio {
public:
    // Plays "Mirelo/Sounds/" + key (several copies of one key may play at once).
    static void PlayEffect(const std::string& key, bool loop = false);
    // Stops the oldest copy of the key, or every copy.
    static void StopEffect(const std::string& key, bool all);
    // Plays the key unless it started less than `minInterval` seconds of game time ago.
    static void PlayThrottled(const std::string& key, float minInterval);
    // "vibrateShort", "vibrateLong", or "vibrate" with a kind ("light").
    static void VibrateLong();
    static void Vibrate(const std::string& kind);
    // How many copies of the key are playing (tests).
    static int PlayingCount(const std::string& key);
};
