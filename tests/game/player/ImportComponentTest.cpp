// The in-app promotion icon in the real game, headless: hidden unless the registry promotes, a new
// icon every 3 seconds, and a press that switches game through the loading screen.
#include "game/player/ImportComponent.h"

#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "game/config/AppConstant.h"
#include "game/player/AppsMan.h"
#include "tests/game/TestGame.h"

#include <gmock/gmock.h>

namespace {

// Must differ from the running game, so that a test can exclude one of the two and still have the
// other to promote.
const AppName kOther = static_cast<AppName>(3);

class ImportComponentTest : public TestGame {
protected:
    void SetUp() override {
        TestGame::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so this one has to stop by
        // itself before it builds a scene.
        if (HasFatalFailure()) return;
        SceneManager::CreateEmptyScene("Test");
        Node* canvas = Node::Create("Canvas");
        canvas->AddComponent<RectTransform>();
        canvas->AddComponent<Canvas>();
        // This already counts as one play of Mirelo, which is why the press test compares with the
        // count before the press.
        AppsMan::Instance()->SelectApp(AppName_Mirelo);
    }
    void TearDown() override {
        // The application is taken down first; the prefixes are static and would otherwise carry
        // over into the next test.
        TestGame::TearDown();
        AppConstant::GamePrefix = "Mirelo/";
        AppConstant::ScenePrefix = "Mirelo_";
        AppConstant::CurrentGameName = "Mirelo";
    }
    // The icon placed on the screen, promoting every game but `excluded`.
    static ImportComponent* Place(AppName excluded) {
        Node* node = Node::Create("Import", Node::FindByName("Canvas"));
        node->AddComponent<RectTransform>();
        Image* image = node->AddComponent<Image>();
        ImportComponent* import = node->AddComponent<ImportComponent>();
        import->icon = image;
        import->excluded = excluded;
        // The component gets its first frame here, in which it hides itself or picks an icon, so
        // callers can check the result at once.
        App::RunFrames(1);
        return import;
    }
    // Gives an empty name when there is no image or no sprite, so a missing icon fails a
    // comparison instead of crashing.
    static std::string Icon(ImportComponent* import) {
        return import->icon && import->icon->sprite ? import->icon->sprite->name : "";
    }
};

TEST_F(ImportComponentTest, HidesUnlessTheRegistryPromotesAGame) {
    AppsMan::Instance()->promCfgs = {PromCfg{kOther, "", "chest", "", 1}};
    EXPECT_FALSE(Place(AppName_Mirelo)->node()->ActiveInHierarchy()) << "the promotion is off";
    AppsMan::Instance()->crossOpened = true;
    EXPECT_TRUE(Place(AppName_Mirelo)->node()->ActiveInHierarchy());
    EXPECT_FALSE(Place(kOther)->node()->ActiveInHierarchy()) << "the only game it could promote is left out";
}

TEST_F(ImportComponentTest, PicksAnotherIconEveryThreeSecondsUntilStopped) {
    AppsMan* apps = AppsMan::Instance();
    apps->crossOpened = true;
    // Mirelo's 9 does not count because it is excluded, so the chest with 2 comes before the gift
    // with 1.
    apps->promCfgs = {PromCfg{AppName_Mirelo, "", "diamond", "", 9}, PromCfg{kOther, "", "chest", "", 2},
                      PromCfg{static_cast<AppName>(5), "", "gift", "", 1}};
    ImportComponent* import = Place(AppName_Mirelo);
    EXPECT_EQ(Icon(import), "chest") << "the running game is never promoted; the highest priority is";
    // The image takes the pixel size of its sprite rather than keeping a fixed one.
    EXPECT_EQ(import->icon->rectTransform()->sizeDelta, Vec2(import->icon->sprite->pixelWidth, import->icon->sprite->pixelHeight));

    // Removes the chest's entry, leaving the gift as the only candidate. The icon on screen must
    // stay until the next change is due.
    apps->promCfgs.erase(apps->promCfgs.begin() + 1);
    // 2.9 seconds end just before the change, and the 0.2 that follow bring the total to 3.1, just
    // past it.
    App::RunSeconds(2.9);
    EXPECT_EQ(Icon(import), "chest");
    App::RunSeconds(0.2);
    EXPECT_EQ(Icon(import), "gift");

    import->Stop();
    apps->promCfgs = {PromCfg{kOther, "", "chest", "", 2}};
    // Longer than one interval: an icon still running would have turned to the chest, now the only
    // candidate.
    App::RunSeconds(4);
    EXPECT_EQ(Icon(import), "gift");
}

TEST_F(ImportComponentTest, APressSwitchesToThatGameThroughTheLoadingScreen) {
    AppsMan* apps = AppsMan::Instance();
    apps->crossOpened = true;
    apps->promCfgs = {PromCfg{AppName_Mirelo, "", "diamond", "", 1}, PromCfg{kOther, "", "chest", "", 9}};
    ImportComponent* import = Place(kOther);   // the one game this application can switch to
    Bridge()->TakeCallsSinceLastDump();
    const int before = apps->playedCountMap[AppName_Mirelo];
    import->ClickIcon();
    App::RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "LoadingResourcesScene");
    // The press goes through the same selection as SetUp, so it adds exactly one play.
    EXPECT_EQ(apps->playedCountMap[AppName_Mirelo], before + 1);
    const auto events = Bridge()->CallsOf("trackEvent");
    ASSERT_FALSE(events.empty());
    // Other events may come earlier in the list, so the last one is taken as the press.
    const auto& clicked = events.back();
    EXPECT_EQ(std::get<std::string>(clicked.args[0]), "CrossClicked");
    EXPECT_EQ(std::get<std::string>(clicked.args[1]), R"({"name":"Mirelo"})");

    App::RunSeconds(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Mirelo_GameScene") << "the game's own scene, loaded";
}

}  // namespace
