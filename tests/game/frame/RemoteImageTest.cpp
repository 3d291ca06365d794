/*
 * Follows a remote picture from its URL to a Sprite and to a file in the data folder, named by the
 * MD5 hash of the URL. The loopback server counts how often the picture is fetched, which tells an
 * answer from the kept file apart from one over the network. Broken downloads and a broken kept
 * file are covered too.
 */
#include "engine/platform/DataFolder.h"
#include "engine/resources/Sprite.h"
#include "game/frame/HttpManager.h"
#include "game/frame/Utils.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/game/TestGame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

namespace {

// 1 × 1, one red pixel.
const std::string kRedGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00!\xF9\x04\x00\x00\x00\x00\x00,"
                          "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                          43);

class RemoteImageTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        server.Routes().Get("/red.gif", [this](const httplib::Request&, httplib::Response& res) {
            ++fetches;
            res.set_content(kRedGif, "image/gif");
        });
        server.Routes().Get("/not-a-picture", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html>", "text/html");
        });
        server.Start();
    }
    void TearDown() override {
        TestGame::TearDown();
        server.Stop();
    }
    // A failed load does not call back, so waiting for the callback alone would not end. The wait
    // therefore also stops when nothing is in flight, and two more frames let a late callback run
    // before `called` is checked. Without an answer the result is null.
    std::shared_ptr<Sprite> Load(const std::string& url, bool expectAnswer) {
        std::shared_ptr<Sprite> got;
        bool called = false;
        Utils::LoadRemoteImage(url, [&](std::shared_ptr<Sprite> s) {
            called = true;
            got = std::move(s);
        });
        PumpUntil([&] { return called || HttpManager::InFlight() == 0; }, [] { App::RunFrames(1); });
        App::RunFrames(2);
        EXPECT_EQ(called, expectAnswer) << url;
        return got;
    }
    LoopbackServer server;
    // Atomic because the handler raises it on a server thread while the test reads it.
    std::atomic<int> fetches{0};
};

TEST_F(RemoteImageTest, APictureIsFetchedOnceKeptAndDrawnFromItsPixels) {
    const std::string url = server.Url("/red.gif");
    std::shared_ptr<Sprite> first = Load(url, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixelWidth, 1);
    EXPECT_EQ(first->pixelHeight, 1);
    ASSERT_TRUE(first->pixels);
    // Four bytes for the one pixel, in the order red, green, blue, alpha: opaque red.
    EXPECT_EQ(*first->pixels, (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_TRUE(std::filesystem::exists(DataFolder::Path(Utils::MD5Hash(url))));

    // The kept copy answers at once, without the network.
    bool called = false;
    // No frame runs between this call and the check, so the callback must fire inside the call.
    Utils::LoadRemoteImage(url, [&](std::shared_ptr<Sprite> s) { called = s && s->pixelWidth == 1; });
    EXPECT_TRUE(called);
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(HttpManager::InFlight(), 0u);
}

TEST_F(RemoteImageTest, NothingComesBackAndNothingIsKeptWithoutAPicture) {
    for (const std::string path : {"/not-a-picture", "/missing.png"}) {
        EXPECT_FALSE(Load(server.Url(path), false));
        EXPECT_FALSE(std::filesystem::exists(DataFolder::Path(Utils::MD5Hash(server.Url(path))))) << path;
    }
    // A broken kept copy is fetched again.
    const std::string url = server.Url("/red.gif");
    // The temporary stream closes at the end of this statement, so the garbage is on disk before
    // the load begins. The single fetch counted below shows that the file was not taken as a
    // picture.
    std::ofstream(DataFolder::Path(Utils::MD5Hash(url)), std::ios::binary) << "garbage";
    EXPECT_TRUE(Load(url, true));
    EXPECT_EQ(fetches, 1);
}

}  // namespace
