/*
 * Each started sound gets a node named "Sounds/" + key with one audio source, and a shared list
 * keeps a reference to that source. Stopping and counting find the copies by that node name, so
 * the name and the key must stay in step. Starting and stopping sweep ended sources out of the
 * list; vibrations bypass it and go to the Android side.
 */
#include "game/gameplay/LevelAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "game/services/AndroidUtils.h"

#include <map>
#include <vector>

namespace {
std::vector<Ref<AudioSource>>& Effects() {
    static std::vector<Ref<AudioSource>> effects;
    return effects;
}

// Absent switches are on.
bool SwitchOn(const char* key) { return !Prefs::IsOpen() || Prefs::GetInt(key, 1) == 1; }

// Forgets sources that ended or went with their scene.
void Sweep() {
    auto& effects = Effects();
    for (auto it = effects.begin(); it != effects.end();) {
        AudioSource* s = it->Get();
        // A looping source stays listed even while it is silent, which is why StopEffect must
        // clear `loop` before it sweeps.
        if (s && (s->isPlaying() || s->loop)) {
            ++it;
            continue;
        }
        if (s) Destroy(s->node());
        it = effects.erase(it);
    }
}
}  // namespace

void LevelAudio::PlayEffect(const std::string& key, bool loop) {
    Sweep();
    if (!SwitchOn("effect_on")) return;
    Node* holder = Node::Create("Sounds/" + key);
    auto* source = holder->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->loop = loop;
    if (!source->SetClip("Mirelo/Sounds/" + key)) return;
    source->Play();
    Effects().push_back(source);
}

void LevelAudio::StopEffect(const std::string& key, bool all) {
    for (auto& ref : Effects()) {
        AudioSource* s = ref.Get();
        if (!s || s->node()->name != "Sounds/" + key) continue;
        s->Stop();
        s->loop = false;   // the sweep takes it now
        if (!all) break;
    }
    // Swept after the walk, because erasing entries inside it would upset the iteration.
    Sweep();
}

// With 0.5 s and a start at 10.0, a call at 10.3 is dropped and leaves the stamp alone, while one
// at 10.5 plays. A clock behind the stamp also plays, so a restarted clock cannot mute a key.
void LevelAudio::PlayThrottled(const std::string& key, float minInterval) {
    static std::map<std::string, std::pair<double, float>> lastAndInterval;
    auto it = lastAndInterval.find(key);
    if (it != lastAndInterval.end() && Time::time >= it->second.first &&
        Time::time - it->second.first < it->second.second)
        return;
    if (it == lastAndInterval.end()) it = lastAndInterval.emplace(key, std::pair{0.0, minInterval}).first;
    it->second.first = Time::time;
    PlayEffect(key);
}

void LevelAudio::VibrateLong() {
    if (SwitchOn("vibrate_on")) AndroidUtils::Instance()->CallStatic("vibrateLong");
}

void LevelAudio::Vibrate(const std::string& kind) {
    if (SwitchOn("vibrate_on")) AndroidUtils::Instance()->CallStatic("vibrate", {kind});
}

int LevelAudio::PlayingCount(const std::string& key) {
    int n = 0;
    for (auto& ref : Effects())
        if (AudioSource* s = ref.Get(); s && s->node()->name == "Sounds/" + key && s->isPlaying()) ++n;
    return n;
}
