// Cross-promotion end to end: the game, headless, fetches its promotion list and pictures from the
// real server's static folder on loopback, keeps them, and shows one on the start screen.
#include "game/services/CrossPromoManager.h"

#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Log.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Image.h"
#include "game/frame/HttpManager.h"
#include "game/frame/Utils.h"
#include "game/services/CrossProm.h"
#include "tests/engine/platform/GifWriter.h"
#include "tests/engine/platform/LoopbackServer.h"
#include "tests/game/TestGame.h"
#include "tests/server/ServerFixture.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Runs the promotion from the served list to the picture on the start screen, with the real HTTP
// client and server. A case writes pictures and promotion.json into `site`, calls Run to let the
// game download them, and then looks at the manager's list, the stored copy, the files on disk and
// the element from StartScreen. Boot followed by another Run plays the next start of the game,
// with stored settings and pictures still there. Because a run prepares the promotion once, a
// changed list takes effect only after such a Boot.
const std::vector<GifColorType> kColours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

class CrossPromoTest : public TestGame {
protected:
    // The list's address contains the server's own, so the variable can be set only once the
    // server runs, and it must be set before Run loads the first scene.
    void SetUp() override {
        TestGame::SetUp();
        if (HasFatalFailure()) return;
        GameServerOptions options;
        options.staticDir = site.path;
        server = std::make_unique<RunningServer>(*data.store, options);
        listUrl.emplace("MIRELO_PROMOTION_LIST_URL", (server->Url() + "/static/promotion.json").c_str());
        logs = Log::AddObserver([this](LogLevel level, const std::string& line) {
            // rfind with position 0 is a prefix test. Errors go to a list of their own, so a case
            // can count them without sifting the progress lines.
            if (line.rfind("Cross Prom", 0) == 0) (level == LogLevel::Error ? errors : lines).push_back(line);
        });
    }
    // The observer goes first because it writes into this object. The server stops last, so the
    // game never shuts down against a server that has already gone.
    void TearDown() override {
        Log::RemoveObserver(logs);
        TestGame::TearDown();
        server.reset();
    }
    std::string Url(const std::string& file) const { return server->Url() + "/static/" + file; }
    void Serve(const std::string& file, const std::vector<uint8_t>& bytes) const {
        site.Write(file, std::string(bytes.begin(), bytes.end()));
    }
    // The list the server hands out: each app as {name, picture file (or a whole address)}.
    void ServeList(bool open, int level, const std::vector<std::pair<std::string, std::string>>& apps) const {
        Json list{{"open", open}, {"level", level}, {"apps", Json::array()}, {"urls", {Url("share.html")}}};
        for (const auto& [name, picture] : apps) {
            const std::string image = picture.find("://") == std::string::npos ? Url(picture) : picture;
            list["apps"].push_back({{"name", name}, {"google", Url(name + ".html")}, {"ios", ""}, {"imageUrl", image}, {"weight", 1}});
        }
        site.Write("promotion.json", DumpJson(list));
    }
    // A run of the game: the first scene prepares the promotion; frames run until every download is
    // over. Returns the most requests that were in flight at once.
    size_t Run() {
        EXPECT_TRUE(SceneManager::LoadSceneNow("Launch"));
        // Sampled here and again before each further frame, so the peak is caught while downloads
        // start and finish, not just at the end.
        size_t most = HttpManager::InFlight();
        App::RunFrames(2);   // the start-up sequence runs once the first frame is drawn
        EXPECT_TRUE(PumpUntil([] { return !CrossPromoManager::Instance()->IsDownloading(); }, [&] {
            most = std::max(most, HttpManager::InFlight());
            App::RunFrames(1);
        }));
        return most;
    }
    // The start screen made afresh: its promotion element, live or hidden.
    CrossProm* StartScreen() {
        EXPECT_TRUE(SceneManager::LoadSceneNow("StartScene"));
        App::RunFrames(2);
        Node* canvas = Node::FindByName("Canvas");
        Node* node = canvas ? canvas->Find("CrossProm") : nullptr;   // found hidden too
        return node ? node->GetComponent<CrossProm>() : nullptr;
    }
    // Accepts null: a start screen without the element counts as not shown.
    static bool Shown(CrossProm* prom) { return prom && prom->node()->ActiveInHierarchy(); }
    // The file name is the MD5 digest of the picture's address. Two apps with the same address
    // share one file, and a new address gives a new file.
    static std::string PictureFile(const std::string& url) { return DataFolder::Path(Utils::MD5Hash(url)); }
    static std::vector<std::string> LocalNames() {
        std::vector<std::string> names;
        for (const CrossLocalItem& item : CrossPromoManager::Instance()->localCfg.items) names.push_back(item.name);
        return names;
    }
    // The local list as stored, read back.
    static CrossLocalCfg Stored() {
        // Parsed from the stored text and not taken from the manager, so it shows what the next
        // start of the game will find.
        CrossLocalCfg stored;
        EXPECT_TRUE(FromJsonText(Prefs::GetString(CrossPromoManager::CrossKey), stored, nullptr));
        return stored;
    }
    size_t Events(const std::string& name) {
        size_t n = 0;
        // The first argument of trackEvent is the event's name.
        for (const auto& call : Bridge()->CallsOf("trackEvent")) n += std::get<std::string>(call.args[0]) == name;
        return n;
    }
    static std::vector<uint8_t> Bytes(const std::string& path) {
        std::vector<uint8_t> bytes;
        DataFolder::ReadWhole(path, bytes);
        return bytes;
    }

    TempFolder site;
    ServerData data;
    std::unique_ptr<RunningServer> server;
    std::optional<ScopedEnv> listUrl;
    int logs = 0;
    std::vector<std::string> lines, errors;
};

TEST_F(CrossPromoTest, PicturesComeOneAtATimeInListOrderAreKeptUnderTheirDigestAndOneIsShown) {
    const std::vector<uint8_t> tub = SolidFramesGif(8, 8, kColours);
    std::vector<uint8_t> cut = SolidFramesGif(8, 8, kColours);
    // Half the bytes keep the start of a GIF but lose the rest, so a look at the header alone
    // would not be enough to refuse it.
    cut.resize(cut.size() / 2);
    Serve("tub.gif", tub);
    Serve("cut.gif", cut);
    Serve("text.gif", {'n', 'o', 't', ' ', 'a', ' ', 'G', 'I', 'F'});
    ServeList(true, 1, {{"Tub", "tub.gif"},               // kept
                        {"Gone", "missing.gif"},          // 404
                        {"Cut", "cut.gif"},               // a truncated picture
                        {"Text", "text.gif"},             // not a picture at all
                        {"Local", "file:///etc/hostname"}});   // not a web address

    EXPECT_EQ(Run(), 1u) << "one request at a time";
    std::vector<std::string> order;
    for (const std::string& line : lines)
        if (line.rfind("Cross Prom Downloading:", 0) == 0) order.push_back(line.substr(23, line.find(',') - 23));
    // The failures stand in the middle of the list on purpose: each later app must still get its
    // turn.
    EXPECT_THAT(order, ElementsAre("Tub", "Gone", "Cut", "Text", "Local"));

    EXPECT_THAT(LocalNames(), ElementsAre("Tub"));
    EXPECT_EQ(Bytes(PictureFile(Url("tub.gif"))), tub);
    for (const char* file : {"missing.gif", "cut.gif", "text.gif"})
        EXPECT_FALSE(std::filesystem::exists(PictureFile(Url(file)))) << file;
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder::Root()))
        EXPECT_NE(entry.path().extension(), ".part") << "no half-written file is left";
    const CrossLocalCfg stored = Stored();
    EXPECT_TRUE(stored.open);
    EXPECT_EQ(stored.level, 1);
    ASSERT_EQ(stored.items.size(), 1u);
    EXPECT_TRUE(stored.items[0].loaded);
    EXPECT_EQ(stored.items[0].url, Url("Tub.html"));
    EXPECT_THAT(stored.urls, ElementsAre(Url("share.html")));
    EXPECT_EQ(CrossPromoManager::Instance()->GetRandomShareUrl(), Url("share.html"));

    CrossProm* prom = StartScreen();
    ASSERT_TRUE(Shown(prom));
    ASSERT_TRUE(prom->crossItem);
    EXPECT_EQ(prom->crossItem->name, "Tub");
    // One frame for each entry of kColours, so the whole animation was decoded.
    EXPECT_EQ(prom->animatedImage->FrameCount(), 3u);
    EXPECT_EQ(Events("CrossShowed"), 1u);

    // A press opens the game's store page and says so.
    std::vector<std::string> opened;
    // The hook notes the address and returns true through the comma operator.
    SetOpenUrlHook([&](const std::string& url) { return opened.push_back(url), true; });
    prom->OnAdsClicked();
    // Must be taken out before `opened` goes out of scope, as the hook holds a reference to it.
    SetOpenUrlHook(nullptr);
    EXPECT_THAT(opened, ElementsAre(Url("Tub.html")));
    EXPECT_EQ(Events("CrossClicked"), 1u);

    // A second preparation in the same run asks for nothing.
    CrossPromoManager::Instance()->Prepare();
    // Checked without running a frame in between: a download started by Prepare would still be
    // counted here.
    EXPECT_EQ(HttpManager::InFlight(), 0u);
}

TEST_F(CrossPromoTest, TheNextRunUsesWhatWasKeptAndDownloadsOnlyWhatIsMissing) {
    Serve("a.gif", SolidFramesGif(4, 4, kColours));
    Serve("b.gif", SolidFramesGif(4, 4, {{9, 9, 9}, {90, 90, 90}}));
    ServeList(true, 1, {{"A", "a.gif"}, {"B", "b.gif"}});
    Run();
    ASSERT_THAT(LocalNames(), ElementsAre("A", "B"));

    // The server loses A's picture and the device loses B's: only B is fetched again.
    std::filesystem::remove(std::filesystem::path(site.path) / "a.gif");
    std::filesystem::remove(PictureFile(Url("b.gif")));
    Boot();
    // Leaves only the second run's lines, since the first one logged the download of both
    // pictures.
    lines.clear();
    Run();
    // With A's picture gone from the server, a fetch could not have succeeded; A can only come
    // from the device.
    EXPECT_THAT(lines, ::testing::Contains("Cross Prom Cached:A,url:" + Url("a.gif")));
    EXPECT_THAT(lines, ::testing::Contains("Cross Prom Downloaded:B,url:" + Url("b.gif")));
    EXPECT_THAT(LocalNames(), ElementsAre("A", "B")) << "nothing new, nothing lost";

    // With no server at all the kept list and pictures still show.
    HttpClient::Get().Reset();
    server.reset();
    Boot();
    Run();
    EXPECT_TRUE(Shown(StartScreen()));
    EXPECT_EQ(Events("CrossShowed"), 1u);
}

TEST_F(CrossPromoTest, ASwitchedOffListIsKeptAtOnceAndHidesTheElementFromItsNextShowing) {
    Serve("a.gif", SolidFramesGif(4, 4, kColours));
    ServeList(true, 1, {{"A", "a.gif"}});
    Run();
    ASSERT_TRUE(Shown(StartScreen()));

    ServeList(false, 1, {{"A", "a.gif"}});
    Boot();
    Run();
    EXPECT_FALSE(Stored().open) << "stored at once";
    EXPECT_EQ(Stored().items.size(), 1u) << "the pictures stay for when it opens again";
    EXPECT_FALSE(Shown(StartScreen()));
    EXPECT_THAT(lines, ::testing::Contains("Cross Prom UI Closed"));
    // The showing before Boot isn't counted: the record of bridge calls starts anew with it.
    EXPECT_EQ(Events("CrossShowed"), 0u);
}

TEST_F(CrossPromoTest, AGameServedWithANewPictureReplacesItsEntryAndTheOldFileStays) {
    Serve("old.gif", SolidFramesGif(4, 4, kColours));
    Serve("new.gif", SolidFramesGif(4, 4, {{1, 2, 3}, {4, 5, 6}}));
    // Both apps use the same picture and so the same file. When A moves to another one, B still
    // needs the old file, which is why it must not be deleted.
    ServeList(true, 1, {{"A", "old.gif"}, {"B", "old.gif"}});
    Run();
    ASSERT_THAT(LocalNames(), ElementsAre("A", "B"));

    ServeList(true, 1, {{"A", "new.gif"}, {"B", "old.gif"}});
    Boot();
    Run();
    const CrossLocalCfg stored = Stored();
    ASSERT_EQ(stored.items.size(), 2u);
    // The changed entry is taken out and added again at the end, so A, B becomes B, A.
    EXPECT_EQ(stored.items[0].name, "B");
    EXPECT_EQ(stored.items[1].name, "A");
    EXPECT_EQ(stored.items[1].imageUrl, Url("new.gif"));
    EXPECT_TRUE(std::filesystem::exists(PictureFile(Url("old.gif"))));
    EXPECT_TRUE(std::filesystem::exists(PictureFile(Url("new.gif"))));
}

TEST_F(CrossPromoTest, ACorruptKeptPictureHidesTheElementAndIsFetchedAgainOnTheNextRun) {
    const std::vector<uint8_t> picture = SolidFramesGif(4, 4, kColours);
    Serve("a.gif", picture);
    ServeList(true, 1, {{"A", "a.gif"}});
    Run();
    const std::string file = PictureFile(Url("a.gif"));
    // Drops the last 5 bytes, so the file is present and starts correctly but can't be decoded to
    // its end.
    std::vector<uint8_t> damaged(picture.begin(), picture.begin() + static_cast<long>(picture.size() - 5));
    ASSERT_TRUE(DataFolder::WriteWhole(file, damaged));

    EXPECT_FALSE(Shown(StartScreen()));
    // Guards errors[0] below, and shows that the damage is reported once.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Cross Prom UI Error:GIF: "));
    EXPECT_EQ(Events("CrossShowed"), 0u);

    Boot();
    Run();
    // Equal to the served bytes again, so the damaged file was replaced and not merely accepted as
    // present.
    EXPECT_EQ(Bytes(file), picture);
    EXPECT_TRUE(Shown(StartScreen()));
}

}  // namespace
