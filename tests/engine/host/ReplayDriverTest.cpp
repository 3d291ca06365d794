/*
 * Runs JSON steps through ReplayDriver against a headless engine with the "Replay" scene loaded,
 * then checks game time, touches, button presses, dumps and failures. A test hands over one parsed
 * step with Step or writes a whole script file with RunScript. It reads the effects back from a
 * probe component in the scene, from the stream that collects dumps, or from a log observer. Each
 * test boots its own engine, and the probe type is registered between boot and scene load so that
 * the scene can refer to it by name.
 */
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/host/Engine.h"
#include "engine/host/ReplayDriver.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/resources/Reflection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Records the touches it sees in world units and counts button clicks.
class ReplayProbe : public Component {
public:
    static void Reflect(TypeInfo& t) {
        // These names are the part after the dot in press steps such as "ReplayProbe.Clicked".
        t.Handler("Clicked", &ReplayProbe::Clicked).Handler("LaterClicked", &ReplayProbe::LaterClicked);
    }
    void Clicked() {
        ++clicks;
        // The counter has already gone up, so 1 means the first click; later clicks do not
        // schedule the button again.
        if (Node* later = Node::FindByName("Canvas")->Find("Later"); later && clicks == 1) laterAt = Time::time + 1.0;
    }
    void LaterClicked() { ++laterClicks; }
    int clicks = 0, laterClicks = 0;
    // Game time at which "Later" appears; a negative value means nothing is scheduled.
    double laterAt = -1;
    // One entry per frame with a touch, for the first touch only, so a held finger adds entries
    // too.
    std::vector<std::pair<TouchPhase, Vec2>> touches;

protected:
    void Update() override {
        // This runs before the early return below because the button must also appear in frames
        // without a touch. Setting the time back to -1 makes it happen once.
        if (laterAt > 0 && Time::time >= laterAt) {
            Node::FindByName("Canvas")->Find("Later")->SetActive(true);
            laterAt = -1;
        }
        if (Input::touchCount() == 0) return;
        Touch t = Input::GetTouch(0);
        Vec3 w = Camera::main()->ScreenToWorldPoint({t.position.x, t.position.y, 0});
        touches.push_back({t.phase, {w.x, w.y}});
    }
};

class Replay : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's data
        // folder.
        data = std::filesystem::temp_directory_path() / ("mirelo-replay-" + std::to_string(::getpid()));
        EngineOptions o;
        o.headless = true;
        o.dataDir = data.string();
        o.resourceDir = MIRELO_TEST_DATA_DIR "/host";
        std::string error;
        // A fatal failure here makes gtest skip the test body but still run TearDown.
        ASSERT_TRUE(Engine::Boot(o, error)) << error;
        Reflection::Register<ReplayProbe>("ReplayProbe");
        ASSERT_TRUE(SceneManager::LoadSceneNow("Replay"));
        probe = Node::FindByName("Probe")->GetComponent<ReplayProbe>();
    }
    void TearDown() override {
        // The driver is used through static functions, so what one test leaves in it must not
        // reach the next. The folder goes last, after the engine has shut down.
        ReplayDriver::Reset();
        Engine::Shutdown();
        std::filesystem::remove_all(data);
    }
    bool Step(const std::string& line, std::string* errorOut = nullptr) {
        Json j;
        // A malformed literal is reported as a failure of the test itself, apart from the driver's
        // own result, which is returned.
        EXPECT_TRUE(ParseJson(line, j, nullptr)) << line;
        std::string error;
        bool ok = ReplayDriver::RunStep(j, out, error);
        if (errorOut) *errorOut = error;
        return ok;
    }
    int RunScript(const std::string& text) {
        auto path = data / "script.jsonl";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Run opens the file. Each call overwrites the script, while the dump stream keeps growing
        // across calls.
        std::ofstream(path) << text;
        return ReplayDriver::Run(path.string(), out);
    }
    std::filesystem::path data;
    ReplayProbe* probe = nullptr;
    std::ostringstream out;
};

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 0.02);
    EXPECT_NEAR(a.y, b.y, 0.02);
}
}  // namespace

TEST_F(Replay, FramesAndWaitsAdvanceGameTime) {
    uint64_t f0 = Time::frameCount;
    ASSERT_TRUE(Step(R"({"frames": 30})"));
    EXPECT_EQ(Time::frameCount, f0 + 30);
    double t0 = Time::time;
    ASSERT_TRUE(Step(R"({"wait": 1.5})"));
    // A wait ends on a whole frame, so the result may be off by one frame at 60 per second.
    EXPECT_NEAR(Time::time - t0, 1.5, 1.0 / 60);
}

TEST_F(Replay, TouchesArriveAtTheirWorldPoints) {
    ASSERT_TRUE(Step(R"({"down": [1.0, 2.0]})"));
    ASSERT_TRUE(Step(R"({"move": [1.5, 2.5]})"));
    ASSERT_TRUE(Step(R"({"up": [1.5, 2.5]})"));
    // Frames between the steps may record further touches, so the count is a minimum and the
    // checks look at the first and last entries.
    ASSERT_GE(probe->touches.size(), 3u);
    EXPECT_EQ(probe->touches.front().first, TouchPhase::Began);
    ExpectNear(probe->touches.front().second, {1.0f, 2.0f});
    EXPECT_EQ(probe->touches.back().first, TouchPhase::Ended);
    ExpectNear(probe->touches.back().second, {1.5f, 2.5f});
}

TEST_F(Replay, ADragWalksThePolylineByItsStep) {
    ASSERT_TRUE(Step(R"({"drag": [[0, 0], [1, 0], [1, 1]], "step": 0.25})"));
    std::vector<Vec2> moved;
    for (auto& [phase, p] : probe->touches)
        if (phase == TouchPhase::Moved) moved.push_back(p);
    ASSERT_EQ(moved.size(), 8u);   // 4 steps along each leg
    // Each leg is 1 unit long and 1 / 0.25 = 4 moves, so index 3 is the end of the first leg: the
    // drag touches the corner instead of cutting it.
    ExpectNear(moved[3], {1, 0});
    ExpectNear(moved.back(), {1, 1});
    EXPECT_EQ(probe->touches.back().first, TouchPhase::Ended);
}

TEST_F(Replay, PressClicksTheButtonBoundToTheHandlerAndWaitsForOneToAppear) {
    ASSERT_TRUE(Step(R"({"press": "ReplayProbe.Clicked"})"));
    EXPECT_EQ(probe->clicks, 1);
    // "Later" shows up one second after the first click: the press waits for it.
    double t0 = Time::time;
    ASSERT_TRUE(Step(R"({"press": "ReplayProbe.LaterClicked"})"));
    EXPECT_EQ(probe->laterClicks, 1);
    // The second counts from the click inside the first press, a little before t0 was read, so
    // slightly less than 1 is accepted here.
    EXPECT_GE(Time::time - t0, 0.9);
}

TEST_F(Replay, PressNeverReachesAButtonUnderADialog) {
    Node::FindByName("Canvas")->Find("Cover")->SetActive(true);
    std::string error;
    // The step has to fail, and the handler must not run behind the cover either.
    EXPECT_FALSE(Step(R"({"press": "ReplayProbe.Clicked"})", &error));
    EXPECT_EQ(probe->clicks, 0);
}

TEST_F(Replay, PressFailsClearlyWhenNoButtonComes) {
    std::string error;
    EXPECT_FALSE(Step(R"({"press": "ReplayProbe.Nothing"})", &error));
    EXPECT_NE(error.find("ReplayProbe.Nothing"), std::string::npos) << error;
    // Without a dot the name cannot be split into component and handler.
    EXPECT_FALSE(Step(R"({"press": "NoDot"})", &error));
}

TEST_F(Replay, ADumpPrintsOneJsonLineWithTheSceneAndTheLogSinceTheLastDump) {
    // This first dump also takes up what was logged during boot and loading, which leaves exactly
    // one line for the second. The two dumps come from separate runs, so the log position outlives
    // a run.
    ASSERT_EQ(RunScript("{\"frames\": 2}\n{\"dump\": \"first\"}\n"), 0);
    Log::Info("between dumps");
    ASSERT_EQ(RunScript("{\"dump\": \"second\"}\n"), 0);
    std::istringstream lines(out.str());
    std::string a, b;
    std::getline(lines, a);
    std::getline(lines, b);
    Json first = Json::parse(a), second = Json::parse(b);
    EXPECT_EQ(first["label"], "first");
    EXPECT_EQ(first["scene"], "Replay");
    EXPECT_TRUE(first["frame"].is_number_unsigned());
    EXPECT_EQ(second["log"], Json::array({"between dumps"}));
}

TEST_F(Replay, AnUnknownStepStopsTheRunWithItsLineNumber) {
    std::vector<std::string> lines;
    // The observer writes to a local vector, so it is removed before that vector goes away.
    int observer = Log::AddObserver([&](LogLevel, const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(RunScript("{\"frames\": 1}\n\n{\"jump\": 3}\n{\"frames\": 1}\n"), 1);
    Log::RemoveObserver(observer);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("script.jsonl:3: unknown step jump"), std::string::npos) << lines.back();
}

TEST_F(Replay, GameStepsAndDumpFieldsPlugIn) {
    int told = 0;
    ReplayDriver::AddStep("bridge", [&](const Json& step, std::string&) {
        // The callback receives the whole step object, so its argument sits under the step's own
        // name.
        told = step["bridge"]["isRewardVideoReady"].get<int>();
        return true;
    });
    ReplayDriver::AddDumpField([](Json& d) { d["gameStep"] = 17; });
    ASSERT_EQ(RunScript("{\"bridge\": {\"isRewardVideoReady\": 1}}\n{\"dump\": \"x\"}\n"), 0);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(Json::parse(out.str())["gameStep"], 17);
}

TEST_F(Replay, APauseStepReportsTheApplicationPause) {
    std::vector<bool> reports;
    App::AddPauseListener([&](bool p) { reports.push_back(p); });
    ASSERT_TRUE(Step(R"({"pause": true})"));
    ASSERT_TRUE(Step(R"({"pause": false})"));
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

// A script line past a cap fails with its line number instead of running (all but) forever.
TEST_F(Replay, StepsPastTheirCapsStopTheRunNamingTheLine) {
    struct Case {
        const char* line;
        const char* says;
    };
    // A move of 1 unit at a step of 1e-30 would need 1e30 moves, more than any built-in integer
    // holds, so these cases also cover counts that cannot be converted.
    const Case cases[] = {
        {R"({"wait": 1e9})", "\"wait\" needs seconds from 0 to 600"},
        {R"({"wait": -1})", "\"wait\" needs seconds"},
        {R"({"frames": 100000000000})", "\"frames\" needs a whole number from 0 to 36000"},
        {R"({"drag": [[0, 0], [1e30, 0]]})", "more than 10000 moves"},
        {R"({"drag": [[0, 0], [1, 0]], "step": 1e-30})", "more than 10000 moves"},
        {R"({"drag": [[1, 0], [8882, 1]]})", "more than 10000 moves"},  // 88,820 moves at the default step
        {R"({"drag": [[0, 0], [600, 0], [0, 0]]})", "more than 10000 moves"},  // the legs add up
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        int observer = Log::AddObserver([&](LogLevel, const std::string& l) { lines.push_back(l); });
        const double before = Time::time;
        EXPECT_EQ(RunScript(std::string("{\"frames\": 1}\n") + c.line + "\n"), 1) << c.line;
        Log::RemoveObserver(observer);
        EXPECT_LT(Time::time - before, 1.0) << c.line;
        ASSERT_FALSE(lines.empty()) << c.line;
        EXPECT_NE(lines.back().find("script.jsonl:2: "), std::string::npos) << lines.back();
        EXPECT_NE(lines.back().find(c.says), std::string::npos) << lines.back();
    }
    // The refused drags must not even have put a finger down.
    EXPECT_TRUE(probe->touches.empty());
}

TEST_F(Replay, AFolderIsNoScript) {
    std::vector<std::string> lines;
    int observer = Log::AddObserver([&](LogLevel, const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(ReplayDriver::Run(data.string(), out), 1);
    Log::RemoveObserver(observer);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("is a folder, not a script"), std::string::npos) << lines.back();
}

// Dumps carry the log since the last one: a logged line of broken UTF-8 is replaced, and secrets are
// masked the way the log masks them.
TEST_F(Replay, DumpsSurviveBrokenTextAndMaskSecrets) {
    ASSERT_EQ(RunScript("{\"frames\": 1}\n"), 0);
    // The bytes FF and FE never occur in UTF-8. Each becomes its own U+FFFD, written EF BF BD,
    // hence two replacements in the expected text.
    Log::Info("name \xff\xfe from outside");
    ReplayDriver::AddDumpField([](Json& d) { d["player"] = {{"token", "abc123secret"}, {"playerEmail", "me@example.org"}, {"fbId", "1234"}, {"level", 4}};
    });
    ASSERT_EQ(RunScript("{\"dump\": \"x\"}\n"), 0);
    Json dump;
    std::string error;
    ASSERT_TRUE(ParseJson(out.str(), dump, &error)) << error;
    ASSERT_FALSE(dump["log"].empty());
    // Earlier log lines may come before this one, so only the last entry is compared.
    EXPECT_EQ(dump["log"].back(), "name \xef\xbf\xbd\xef\xbf\xbd from outside");
    EXPECT_EQ(dump["player"]["token"], "***");
    EXPECT_EQ(dump["player"]["playerEmail"], "***");
    EXPECT_EQ(dump["player"]["fbId"], "***");
    EXPECT_EQ(dump["player"]["level"], 4);
}
