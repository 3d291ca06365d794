/*
 * Checks where the data folder lies, that it is created with owner-only rights, and which paths
 * and files inside it are refused. The tests work on a real temporary directory and steer the
 * choice through environment variables or DataFolder::Set. That override is static state, so the
 * fixture clears it after a test.
 */
#include "engine/platform/DataFolder.h"

#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Gives the permission bits without the file type. A path that cannot be read gives 0, so a
// missing file fails a comparison with 0600 or 0700.
unsigned Mode(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0u;
}
struct DataFolderTest : ::testing::Test {
    void TearDown() override { DataFolder::Set(""); }
    TempFolder temp;
};
}  // namespace

TEST_F(DataFolderTest, DefaultFollowsXdgThenHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(DataFolder::DefaultRoot(), "/xdg/data/mirelo");
    }
    ScopedEnv home("HOME", "/home/player");
    // The cast is needed because a bare nullptr would stop the list from deducing const char*.
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/data"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(DataFolder::DefaultRoot(), "/home/player/.local/share/mirelo") << (ignored ? ignored : "unset");
    }
}

TEST_F(DataFolderTest, FirstUseCreatesTheFolderOwnerOnly) {
    ScopedEnv xdg("XDG_DATA_HOME", (temp.path + "/share").c_str());
    // Root() is what creates the folders, so the mode checks must follow it.
    EXPECT_EQ(DataFolder::Root(), temp.path + "/share/mirelo");
    EXPECT_EQ(Mode(temp.path + "/share/mirelo"), 0700u);
    EXPECT_EQ(Mode(temp.path + "/share"), 0700u);
}

TEST_F(DataFolderTest, OverrideFromTheCommandLineWins) {
    ScopedEnv xdg("XDG_DATA_HOME", (temp.path + "/xdg").c_str());
    DataFolder::Set(temp.path + "/custom/dir");
    EXPECT_EQ(DataFolder::Path("player.db"), temp.path + "/custom/dir/player.db");
    EXPECT_EQ(Mode(temp.path + "/custom/dir"), 0700u);
    DataFolder::Set("");
    EXPECT_EQ(DataFolder::Root(), temp.path + "/xdg/mirelo");
}

TEST_F(DataFolderTest, PathsThatLeaveTheFolderAreRefused) {
    DataFolder::Set(temp.path);
    EXPECT_EQ(DataFolder::Path("cache/900150983cd24fb0d6963f7d28e17f72"),
              temp.path + "/cache/900150983cd24fb0d6963f7d28e17f72");
    // The last path climbs out only in total: into a, back to the root, then one above it.
    for (const char* bad : {"", "/etc/passwd", "../outside", "a/../../outside"})
        EXPECT_EQ(DataFolder::Path(bad), "") << bad;
}

TEST_F(DataFolderTest, AFolderThatCannotBeMadeAnswersEmpty) {
    // A regular file stands where a parent directory is needed, so creation fails even for root,
    // whom permission bits would not stop.
    std::string file = temp.Write("plain-file", "x");
    DataFolder::Set(file + "/sub");
    EXPECT_EQ(DataFolder::Root(), "");
    EXPECT_EQ(DataFolder::Path("a"), "");
}

// Files the game creates are owner-only whatever the umask, and a planted link is never followed.
TEST_F(DataFolderTest, FilesTheGameCreatesAreOwnerOnlyAndNeverFollowALink) {
    // With a zero umask nothing trims the mode, so 0600 has to come from OpenOwnerOnly itself.
    const mode_t oldMask = ::umask(0);
    const std::string made = temp.path + "/made.log", old = temp.path + "/old.log";
    int fd = DataFolder::OpenOwnerOnly(made, O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(Mode(made), 0600u);
    ::close(::open(old.c_str(), O_WRONLY | O_CREAT, 0644));
    // Opening an existing file does not change its mode, so 0644 must be tightened explicitly.
    fd = DataFolder::OpenOwnerOnly(old, O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(Mode(old), 0600u);
    ::umask(oldMask);

    const std::string target = temp.path + "/elsewhere", link = temp.path + "/link.log";
    ::close(::open(target.c_str(), O_WRONLY | O_CREAT, 0644));
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(DataFolder::OpenOwnerOnly(link, O_WRONLY | O_APPEND), -1);
    // The unchanged mode shows that the refusal did not tighten the target through the link.
    EXPECT_EQ(Mode(target), 0644u);
    ASSERT_EQ(::mkdir((temp.path + "/folder").c_str(), 0700), 0);
    EXPECT_EQ(DataFolder::OpenOwnerOnly(temp.path + "/folder", O_RDONLY), -1);
}
