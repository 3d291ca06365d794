// Saves that fail: the player is told once, nothing is lost from memory, and the record is written
// as soon as the store takes writes again (on a timer, at the next change, at exit).
#include "engine/platform/Localization.h"
#include "engine/platform/Prefs.h"
#include "game/screens/NoticeComponent.h"
#include "game/screens/SaveRetryMan.h"
#include "tests/engine/platform/FullDisk.h"
#include "tests/game/screens/ScreensFixture.h"

#include <gmock/gmock.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using ::testing::HasSubstr;

namespace {

struct LogLines {
    std::vector<std::string> lines;
    int observer = Log::AddObserver([this](LogLevel, const std::string& line) { lines.push_back(line); });
    ~LogLines() { Log::RemoveObserver(observer); }
    std::string All() const {
        std::string all;
        for (const std::string& l : lines) all += l + "\n";
        return all;
    }
};

}  // namespace

class SaveRetryTest : public ScreensTest {
protected:
    // The notices on the dialog stack that say saving failed.
    static int SaveFailedNotices() {
        int n = 0;
        for (const Ref<Node>& dialog : DialogManager::Instance()->dialogStack)
            if (auto* notice = dialog ? dialog->GetComponent<NoticeComponent>() : nullptr)
                n += Label(notice->lbInfo) == Localization::Translate("SaveFailed");
        return n;
    }
    // Restarts the game on the same data folder and reads the record back.
    void Restart() {
        Boot();
        NewScene("Test");
        ASSERT_TRUE(LogicMan::Instance()->StartGame());
    }

    FullDisk disk;   // made before the store opens, gone after it closes
};

TEST_F(SaveRetryTest, AFailedSaveIsToldOnceKeptAndWrittenWhenTheDiskTakesWritesAgain) {
    struct Case {
        const char* how;
        std::function<void(SaveRetryTest&)> recover;   // with the disk taking writes again
        bool writtenBeforeExit;
    };
    const Case cases[] = {
        {"by the retry timer", [](SaveRetryTest&) { Wait(SaveRetryMan::kRetrySeconds + 0.1); }, true},
        {"by the next change", [](SaveRetryTest&) { Player()->SetRated(); }, true},
        {"at exit", [](SaveRetryTest&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Restart();
        Player()->ForceSetLevel(3);
        const int diamonds = Player()->GetDiamonds(), hints = Player()->GetItemCount(ItemType_HINT);
        ASSERT_EQ(Prefs::PendingWrites(), 0u);

        disk.SetFull(true);
        LogLines log;
        Player()->SetLevel(4);
        Player()->AddDiamonds(50, "win");
        App::RunFrames(1);
        EXPECT_EQ(SaveFailedNotices(), 1);
        EXPECT_THAT(log.All(), HasSubstr("database or disk is full; kept in memory until a write succeeds"));
        // Still full: more changes and failed retries tell the player nothing more.
        if (auto* notice = TopDialog<NoticeComponent>()) notice->OkClicked();
        Player()->AddItem(ItemType_HINT, 2);
        Wait(3 * SaveRetryMan::kRetrySeconds);
        EXPECT_EQ(SaveFailedNotices(), 0);
        EXPECT_FALSE(HasDialog());
        EXPECT_EQ(Prefs::PendingWrites(), 1u) << "one record, written whole";
        EXPECT_EQ(Player()->GetLevel(), 4);
        EXPECT_EQ(Player()->GetDiamonds(), diamonds + 50);

        disk.SetFull(false);
        c.recover(*this);
        if (c.writtenBeforeExit) {
            EXPECT_EQ(Prefs::PendingWrites(), 0u);
        }
        Restart();
        EXPECT_EQ(Player()->GetLevel(), 4);
        EXPECT_EQ(Player()->GetDiamonds(), diamonds + 50);
        EXPECT_EQ(Player()->GetItemCount(ItemType_HINT), hints + 2);
    }
}

// A disk that stays full to the end loses what came after it filled, but nothing before: the store
// still holds the last record it took, and the log says what was lost.
TEST_F(SaveRetryTest, ADiskFullToTheEndKeepsTheLastRecordItTook) {
    Player()->ForceSetLevel(6);
    disk.SetFull(true);
    Player()->SetLevel(7);
    LogLines log;
    Engine::Shutdown();
    EXPECT_THAT(log.All(), HasSubstr("1 changes could not be written and are lost"));
    disk.SetFull(false);
    Restart();
    EXPECT_EQ(Player()->GetLevel(), 6);
}

// The same on a real disk: a small memory file system that the game fills up. Needs a mount of its
// own (a user namespace where the machine has no root); skipped where neither is allowed.
TEST(SaveOnAFullDisk, WinsAfterTheDiskFilledAreWrittenOnceThereIsRoomAgain) {
    constexpr int kCannotMount = 77;
    TempFolder folder;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A mount namespace of our own, private so the mount stays there.
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWNS) != 0) {
            if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(kCannotMount);
            auto put = [](const char* file, const std::string& text) {
                std::ofstream(file) << text;
            };
            put("/proc/self/setgroups", "deny");
            put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        }
        if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", folder.path.c_str(), "tmpfs", 0, "size=2m") != 0)
            _exit(kCannotMount);

        EngineOptions options;
        options.headless = true;
        options.dataDir = folder.path + "/data";
        options.resourceDir = MIRELO_RESOURCE_DIR;
        std::string error;
        if (!Engine::Boot(options, error) || !BootGame(GameOptions{"scripted"}, error)) _exit(2);
        SceneManager::CreateEmptyScene("Test");
        Node* canvas = Node::Create("Canvas");
        canvas->layer = Layers::UI;
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        if (!LogicMan::Instance()->StartGame()) _exit(3);
        PlayerMan::Instance()->ForceSetLevel(10);

        // Fill the disk to the last byte.
        const std::string filler = folder.path + "/filler";
        {
            std::ofstream out(filler, std::ios::binary);
            const std::string block(4096, 'x');
            while (out.write(block.data(), block.size())) out.flush();
        }
        {
            std::ofstream out(filler, std::ios::binary | std::ios::app);
            while (out.put('x')) out.flush();
        }
        PlayerMan::Instance()->SetLevel(11);
        PlayerMan::Instance()->AddDiamonds(500, "win");
        App::RunFrames(1);
        int failures = 0;
        auto check = [&](bool ok, const char* what) {
            if (!ok) std::fprintf(stderr, "not so: %s\n", what), ++failures;
        };
        check(Prefs::PendingWrites() == 1, "the record waits in memory");
        check(DialogManager::Instance()->HasDialog(), "the player is told");

        std::filesystem::remove(filler);
        App::RunFrames(static_cast<int>((SaveRetryMan::kRetrySeconds + 0.1) / Time::fixedDeltaTime));
        check(Prefs::PendingWrites() == 0, "the retry wrote it");
        const int diamonds = PlayerMan::Instance()->GetDiamonds();
        ReplayDriver::Reset();
        Engine::Shutdown();
        if (!Engine::Boot(options, error) || !BootGame(GameOptions{"scripted"}, error)) _exit(2);
        PlayerMan::Instance()->InitData();
        check(PlayerMan::Instance()->GetLevel() == 11, "the level after the disk filled is kept");
        check(PlayerMan::Instance()->GetDiamonds() == diamonds, "the diamonds are kept");
        ReplayDriver::Reset();
        Engine::Shutdown();
        umount(folder.path.c_str());
        _exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the game died on a full disk";
    if (WEXITSTATUS(status) == kCannotMount) GTEST_SKIP() << "no mount allowed here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "see the lines above";
}
