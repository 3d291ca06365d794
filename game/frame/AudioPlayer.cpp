/*
 * Plays effects and music as nodes built by CreateSound and tracks them in lists of Refs. Effects
 * go through effects, or forgotten_ after ClearAll, until Update sweeps them; music stays in
 * musics until a stop call removes it. The AudioData on each node carries the name by which the
 * stop and query methods find a sound. The on/off switches are read from the preference store at
 * each use.
 */
#include "game/frame/AudioPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/platform/Prefs.h"
#include "game/config/AppConstant.h"
#include "game/frame/AudioData.h"
#include "game/bridge/AndroidUtils.h"

#include <algorithm>

namespace {
const std::string kMusicOn = "music_on";
const std::string kEffectOn = "effect_on";
const std::string kVibrateOn = "vibrate_on";

// The result is a reference, so the "no name" case needs a static string that outlives the call.
const std::string& NameOf(const AudioSource* source) {
    static const std::string none;
    if (!source) return none;
    const AudioData* data = source->GetComponent<AudioData>();
    return data ? data->name : none;
}
}  // namespace

// Without a parent the node is marked to survive scene loads, as effects need; music passes this
// player's node as parent instead. The stored name is the full "Sounds/" + key, so lookups must
// build theirs with GetAudioName too.
AudioSource* AudioPlayer::CreateSound(const std::string& key, Node* parent) {
    const std::string name = GetAudioName(key);
    Node* node = Node::Create(name, parent);
    if (!parent) Node::DontDestroyOnLoad(node);
    auto* source = node->AddComponent<AudioSource>();
    source->spatialBlend = 0;
    source->playOnAwake = true;
    // A key without a clip plays nothing; its effect node goes with the next sweep.
    source->SetClip(AppConstant::GamePrefix + name);
    node->AddComponent<AudioData>()->name = name;
    return source;
}

void AudioPlayer::PlayEffectByKey(const std::string& key, bool loop, float pitch, float volume) {
    if (!IsEffectOn()) return;
    // Counted after the switch check, so a request made with effects off does not raise
    // PlayedCount.
    ++played_[key];
    AudioSource* source = CreateSound(key, nullptr);
    source->loop = loop;
    source->pitch = pitch;
    source->volume = volume;
    effects.emplace_back(source);
    source->Play();
}

void AudioPlayer::StopEffectByKey(const std::string& key, bool all) {
    const std::string name = GetAudioName(key);
    // The list is in start order, so the first match is the oldest. A stopped source keeps its
    // entry until the next Sweep destroys the node and erases it.
    for (const Ref<AudioSource>& ref : effects) {
        AudioSource* source = ref.Get();
        if (!source || NameOf(source) != name) continue;
        source->Stop();
        if (!all) return;
    }
}

void AudioPlayer::StopAllEffects() {
    // Forgotten effects can no longer be reached by key, so this is the one stop call that covers
    // them.
    for (auto* list : {&effects, &forgotten_})
        for (const Ref<AudioSource>& ref : *list)
            if (AudioSource* source = ref.Get()) source->Stop();
}

bool AudioPlayer::IsPlayingEffect(const std::string& key) const {
    const std::string name = GetAudioName(key);
    // Walks from the newest to the oldest and answers for the first match: if the newest has ended
    // while an older one still sounds, the result is false.
    for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
        AudioSource* source = it->Get();
        if (source && NameOf(source) == name) return source->isPlaying();
    }
    return false;
}

// ClearAll forgets the tracked effects so that a sound which started the scene change (a button
// click) plays on. The nodes survive scene loads, so nothing else would ever destroy them: they
// move to a list of their own and each is destroyed when its sound ends. A looped effect would
// never end and could no longer be stopped by key, so it is stopped and destroyed here.
void AudioPlayer::ClearAll() {
    for (const Ref<AudioSource>& ref : effects) {
        AudioSource* source = ref.Get();
        if (!source) continue;
        if (source->loop) {
            source->Stop();
            Destroy(source->node());
        } else {
            forgotten_.push_back(ref);
        }
    }
    effects.clear();
}

void AudioPlayer::Sweep(std::vector<Ref<AudioSource>>& sources) {
    // Runs from the back, so erasing entry i does not shift the entries still to be visited. With
    // three entries i takes 2, 1, 0.
    for (size_t i = sources.size(); i-- > 0;) {
        AudioSource* source = sources[i].Get();
        if (source && source->isPlaying()) continue;
        if (source) Destroy(source->node());
        sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioPlayer::Update() {
    Sweep(effects);
    Sweep(forgotten_);
}

// Does not stop earlier music: a second call plays alongside the first. A piece that is not looped
// keeps its node and entry after it ends, until it is stopped.
void AudioPlayer::PlayMusicByKey(const std::string& key, bool loop) {
    if (!IsMusicOn()) return;
    AudioSource* source = CreateSound(key, node());
    source->loop = loop;
    source->volume = 0.6f;
    musics.emplace_back(source);
    source->Play();
}

void AudioPlayer::StopMusic(const std::string& key) {
    const std::string name = GetAudioName(key);
    // Removes every piece with this key, not just one, and drops entries whose source is already
    // gone.
    std::erase_if(musics, [&](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.Get();
        if (!source) return true;
        if (NameOf(source) != name) return false;
        source->Stop();
        Destroy(source->node());
        return true;
    });
}

void AudioPlayer::StopMusics() {
    for (const Ref<AudioSource>& ref : musics)
        if (AudioSource* source = ref.Get()) {
            source->Stop();
            Destroy(source->node());
        }
    musics.clear();
}

void AudioPlayer::PauseMusics() {
    // Paused pieces stay in musics, which is how ResumeMusics finds them again.
    for (const Ref<AudioSource>& ref : musics)
        if (AudioSource* source = ref.Get()) source->Pause();
}

void AudioPlayer::ResumeMusics() {
    for (const Ref<AudioSource>& ref : musics)
        if (AudioSource* source = ref.Get()) source->UnPause();
}

bool AudioPlayer::IsMusicPlaying() const {
    // With the switch off the answer is false even if a source is still sounding.
    if (!IsMusicOn()) return false;
    return std::any_of(musics.begin(), musics.end(), [](const Ref<AudioSource>& ref) {
        AudioSource* source = ref.Get();
        return source && source->isPlaying();
    });
}

bool AudioPlayer::IsMusicOn() { return Prefs::GetInt(kMusicOn, 1) == 1; }
bool AudioPlayer::IsEffectOn() { return Prefs::GetInt(kEffectOn, 1) == 1; }
bool AudioPlayer::IsVibrateOn() { return Prefs::GetInt(kVibrateOn, 1) == 1; }
// The setters just store the value. Sounds already playing go on, so a caller that wants silence
// must also stop or pause them.
void AudioPlayer::SetMusicOn(bool isOn) { Prefs::SetInt(kMusicOn, isOn ? 1 : 0); }
void AudioPlayer::SetEffectOn(bool isOn) { Prefs::SetInt(kEffectOn, isOn ? 1 : 0); }
void AudioPlayer::SetVibrateOn(bool isOn) { Prefs::SetInt(kVibrateOn, isOn ? 1 : 0); }

void AudioPlayer::VibrateShort() {
    if (IsVibrateOn()) AndroidUtils::Instance()->CallStatic("vibrateShort");
}

void AudioPlayer::VibrateLong() {
    if (IsVibrateOn()) AndroidUtils::Instance()->CallStatic("vibrateLong");
}

void AudioPlayer::Vibrate(const std::string& kind) {
    if (IsVibrateOn()) AndroidUtils::Instance()->CallStatic("vibrate", {kind});
}
