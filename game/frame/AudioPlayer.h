#pragma once
// Music and sound effects by key (clip AppConstant::GamePrefix + "Sounds/" + key), the three
// player switches in the preference store, and vibration through the native bridge.
//
//   AudioPlayer::Instance()->PlayEffectByKey("button");
//   AudioPlayer::Instance()->PlayMusicByKey("bg", true);
//   AudioPlayer::Instance()->VibrateShort();
//
// Every sound is its own node that survives scene loads. Finished effects are destroyed by a
// sweep every frame; music plays until it is stopped.
#include "engine/core/SceneSingleton.h"

#include <map>
#include <string>
#include <vector>

class AudioSource;

class AudioPlayer : public SceneSingleton<AudioPlayer> {
public:
    std::vector<Ref<AudioSource>> effects;   // started and not yet swept
    std::vector<Ref<AudioSource>> musics;    // started and not stopped

    void PlayEffectByKey(const std::string& key) { PlayEffectByKey(key, false, 1, 1); }
    void PlayEffectByKey(const std::string& key, bool loop, float pitch, float volume);
    // Stops the oldest effect of this key, or every one when `all`.
    void StopEffectByKey(const std::string& key, bool all = false);
    void StopAllEffects();
    // The newest effect of this key is playing.
    bool IsPlayingEffect(const std::string& key) const;
    // Forgets the tracked effects when a scene ends; a sound that is playing plays on (see the .cpp).
    void ClearAll();

    void PlayMusicByKey(const std::string& key, bool loop);
    void StopMusic(const std::string& key);
    void StopMusics();
    void PauseMusics();
    void ResumeMusics();
    bool IsMusicPlaying() const;

    // Switches: 1 on, anything else off; an absent key is on.
    static bool IsMusicOn();
    static bool IsEffectOn();
    static bool IsVibrateOn();
    static void SetMusicOn(bool isOn);
    static void SetEffectOn(bool isOn);
    static void SetVibrateOn(bool isOn);

    void VibrateShort();
    void VibrateLong();
    // "light" for each point of a drawn line.
    void Vibrate(const std::string& kind);

    static std::string GetAudioName(const std::string& n) { return "Sounds/" + n; }
    void ClearMusic(const std::string&) {}
    void ClearEffect(const std::string&) {}

    // Effects forgotten by ClearAll and still playing (tests, debug panels).
    int ForgottenCount() const { return static_cast<int>(forgotten_.size()); }
    // How many times an effect of this key was started (tests, debug panels).
    int PlayedCount(const std::string& key) const {
        auto it = played_.find(key);
        return it == played_.end() ? 0 : it->second;
    }

protected:
    void Update() override;
    // Sweeping finished sounds shows nothing: the sounds' own ends keep the frames they need.
    double SecondsUntilDue() const override { return kNotDue; }

private:
    AudioSource* CreateSound(const std::string& key, Node* parent);
    static void Sweep(std::vector<Ref<AudioSource>>& sources);

    std::vector<Ref<AudioSource>> forgotten_;
    std::map<std::string, int> played_;
};
