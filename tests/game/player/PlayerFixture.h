#pragma once
// A clean run for the player record and the game flow: an empty scene, a preference store in a
// temporary folder, the shipped resources, a scripted SDK bridge that records analytics, and a clock
// the test sets. Records every event dispatched by name.
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/resources/Resources.h"
#include "engine/audio/AudioSource.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Clock.h"
#include "game/frame/DiamondsUpdate.h"
#include "game/frame/TTEventDispatcher.h"
#include "tests/game/SeamFakes.h"
#include "game/player/PlayerMan.h"
#include "game/bridge/AndroidUtils.h"
#include "game/bridge/ScriptedBridge.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// A listening view that records the events it hears and the diamonds payloads.
class EventRecorder : public Component {
public:
    struct Heard {
        std::string name;
        int diamonds = 0, delta = 0;
        int balanceSeen = 0;   // what the record said while the handler ran
    };
    std::vector<Heard> heard;

    void OnEvent(const TTEvent& e) {
        Heard h{e.eventType};
        if (auto* d = e.Data<DiamondsUpdate>()) h.diamonds = d->diamonds, h.delta = d->delta;
        h.balanceSeen = PlayerMan::Instance()->GetDiamonds();
        heard.push_back(h);
    }
    static EventRecorder* Listen(std::initializer_list<const char*> names) {
        auto* r = Node::Create("Recorder")->AddComponent<EventRecorder>();
        for (const char* name : names) TTEventDispatcher::Instance()->AddEventListener(name, r, &EventRecorder::OnEvent);
        return r;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& h : heard) out.push_back(h.name);
        return out;
    }
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Resources::SetRoot(MIRELO_RESOURCE_DIR);
        SceneManager::CreateEmptyScene("Test");
        ASSERT_TRUE(Prefs::Open(PrefsPath()));
        Clock::SetClockForTests([this] { return now; });
        UseScriptedBridge();
    }
    void TearDown() override {
        App::Shutdown();
        Prefs::Close();
        Clock::SetClockForTests(nullptr);
    }

    std::string PrefsPath() const { return temp.path + "/prefs.db"; }
    // The manager of this run, with its record loaded.
    static PlayerMan* Player() {
        PlayerMan* man = PlayerMan::Instance();
        man->InitData();
        return man;
    }
    // Ends this run's managers (as a new process would start) and reloads the record from the store.
    // The new run has a new bridge: what it records starts empty.
    PlayerMan* RestartAndLoad() {
        App::Shutdown();
        SceneManager::CreateEmptyScene("Test");
        UseScriptedBridge();
        return Player();
    }
    void UseScriptedBridge() {
        AndroidUtils::SetBridge(std::make_unique<ScriptedBridge>());
        bridge = AndroidUtils::BridgeAs<ScriptedBridge>();
        ASSERT_NE(bridge, nullptr);
    }
    static std::string Stored() { return Prefs::GetString(PlayerMan::PLAYER_KEY, ""); }

    // (event name, parameters JSON) of every analytics event sent so far.
    std::vector<std::pair<std::string, std::string>> Tracked() const {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& call : bridge->CallsOf("trackEvent"))
            out.emplace_back(std::get<std::string>(call.args.at(0)), std::get<std::string>(call.args.at(1)));
        return out;
    }

    // The sound effects started so far, by clip name ("Sounds/button").
    static std::vector<std::string> Effects() {
        std::vector<std::string> names;
        if (AudioPlayer::HasInstance())
            for (const auto& ref : AudioPlayer::Instance()->effects)
                if (AudioSource* source = ref.Get()) names.push_back(source->node()->name);
        return names;
    }

    TempFolder temp;
    int64_t now = 1'700'000'000'000;
    ScriptedBridge* bridge = nullptr;
};
