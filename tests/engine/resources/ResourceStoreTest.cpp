/*
 * Follows resource names to files, cached objects and whole scenes. The tests share the static
 * state of Resources, its root folder and its cache, which the fixture sets up before each test
 * and clears after it. What a test holds on to matters: a shared_ptr keeps an asset in use, while
 * a weak_ptr only watches whether the cache lets it go. The SceneLoading tests also install the
 * scene loader and then drive SceneManager, running frames where a load is deferred. The last test
 * builds its own resource folder to check aliases.
 */
#include "TestTypes.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "tests/engine/platform/TempFolder.h"

#include <filesystem>
#include <fstream>

#include <memory>

using ::testing::HasSubstr;

namespace {

TEST_F(ResourcesTest, TextAndJsonComeFromTheResourceFolder) {
    EXPECT_EQ(Resources::FilePath("Mirelo/Prefabs/Diamond", ".json"), DataDir() + "/Mirelo/Prefabs/Diamond.json");
    // A name with no file behind it gives an empty path.
    EXPECT_EQ(Resources::FilePath("Mirelo/Prefabs/Nowhere", ".json"), "");
    auto text = Resources::LoadText("Mirelo/Prefabs/Diamond");
    ASSERT_TRUE(text);
    EXPECT_THAT(*text, HasSubstr("Counter"));
    EXPECT_FALSE(Resources::LoadText("Mirelo/Prefabs/Nowhere"));

    auto json = Resources::LoadJson("Mirelo/Prefabs/Diamond");
    ASSERT_TRUE(json);
    // Compares pointers, so a second parse with equal content would fail.
    EXPECT_EQ(json, Resources::LoadJson("Mirelo/Prefabs/Diamond"));   // parsed once
    std::string error;
    EXPECT_FALSE(Resources::LoadJson("Mirelo/Prefabs/Nowhere", &error));
    EXPECT_EQ(error, "Mirelo/Prefabs/Nowhere.json: file not found");
}

TEST_F(ResourcesTest, InvalidJsonIsAnErrorNamingTheFile) {
    // A .txt twin shows LoadText's fallback; the broken .json is reported without throwing.
    std::string error;
    EXPECT_FALSE(Resources::LoadJson("Broken/Bad", &error));
    EXPECT_THAT(error, HasSubstr("Broken/Bad.json: "));
    EXPECT_FALSE(Resources::LoadPrefab("Broken/Bad", &error));
    ASSERT_TRUE(Resources::LoadText("Broken/Notes"));
    EXPECT_EQ(*Resources::LoadText("Broken/Notes"), "plain text\n");
}

TEST_F(ResourcesTest, ResourcePathsCannotLeaveTheFolder) {
    // DataDir ends in "resources", so the first path leads back to a file that really exists. It
    // must be refused for its "..", not because nothing is found. The others hide the ".." in the
    // middle or start at the file system's root.
    for (const char* path : {"../resources/Mirelo/Prefabs/Diamond", "Mirelo/../../resources/x", "/etc/passwd"}) {
        EXPECT_EQ(Resources::FilePath(path, ".json"), "") << path;
        EXPECT_FALSE(Resources::LoadText(path)) << path;
        EXPECT_FALSE(Resources::LoadAtlas(path)) << path;
    }
}

TEST_F(ResourcesTest, AtlasSizesComeFromSvgAndPngFiles) {
    auto atlas = Resources::LoadAtlas("TestUI");
    ASSERT_TRUE(atlas);
    auto a = atlas->GetSprite("a");   // width/height attributes win over the viewBox; a.png is shadowed
    EXPECT_EQ(a->pixelWidth, 64);
    EXPECT_EQ(a->pixelHeight, 32);
    EXPECT_EQ(a->file, DataDir() + "/TestUI/a.svg");
    EXPECT_EQ(a->pivot, Vec2(0.5f, 0));
    EXPECT_EQ(a->border[0], 1);
    EXPECT_EQ(a->border[3], 4);
    EXPECT_EQ(a->pixelsPerUnit, 50);
    // World size is pixels divided by pixelsPerUnit: 64 / 50 = 1.28 wide and 32 / 50 = 0.64 high.
    EXPECT_EQ(a->WorldSize(), Vec2(64 / 50.f, 32 / 50.f));

    auto b = atlas->GetSprite("b");   // a percentage width falls back to the viewBox
    EXPECT_EQ(b->pixelWidth, 40);
    EXPECT_EQ(b->pixelHeight, 20);
    EXPECT_EQ(b->pivot, Vec2(0.5f, 0.5f));

    auto c = atlas->GetSprite("c");   // PNG header
    EXPECT_EQ(c->pixelWidth, 3);
    EXPECT_EQ(c->pixelHeight, 5);
    EXPECT_EQ(c->pixelsPerUnit, 10);

    // Both ways of naming a sprite must give the very object the atlas hands out, not an equal
    // copy.
    EXPECT_EQ(Resources::LoadSprite("TestUI#a"), a);
    EXPECT_EQ(Resources::LoadSprite("TestUI", "c"), c);
    EXPECT_FALSE(Resources::LoadSprite("TestUI#missing"));
    EXPECT_FALSE(Resources::LoadSprite("NoAtlas#a"));
    EXPECT_FALSE(Resources::LoadSprite("no hash"));
    // A sprite is found by its file name in the atlas's own folder, never outside it.
    for (const char* name : {"", ".", "..", "../TestUI/a", "sub/a", "a.svg", "a\\..\\a"})
        EXPECT_FALSE(atlas->GetSprite(name)) << name;
}

TEST_F(ResourcesTest, AMissingSpriteIsLoggedOncePerName) {
    std::vector<std::string> lines;
    // The observer writes to a local vector by reference, so it has to be removed before the test
    // returns.
    int id = Log::AddObserver([&](LogLevel, const std::string& line) { lines.push_back(line); });
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(Resources::LoadSprite("TestUI#missing"));
        EXPECT_FALSE(Resources::LoadSprite("TestUI#other"));
    }
    Log::RemoveObserver(id);
    // Six failed loads but two names, hence two lines. AtlasSizesComeFromSvgAndPngFiles also asks
    // for TestUI#missing, so the count relies on the record of logged names not outliving a test.
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsOnlyWhatNothingHolds) {
    auto held = Resources::LoadPrefab("Mirelo/Prefabs/Diamond");
    // The returned shared_ptr is gone at the end of the statement, so from here only the cache can
    // keep Piece alive. The same goes for the sprite and the JSON below.
    std::weak_ptr<Prefab> dropped = Resources::LoadPrefab("Mirelo/Prefabs/Piece");
    auto sprite = Resources::LoadSprite("TestUI#a");
    std::weak_ptr<Sprite> unused = Resources::LoadSprite("TestUI#b");
    std::weak_ptr<const Json> json = Resources::LoadJson("Mirelo/Prefabs/Piece");
    ASSERT_TRUE(held && sprite && !dropped.expired() && !unused.expired());
    // Any object will do as backend data; it stands for the texture a renderer would attach.
    sprite->backendData = std::make_shared<int>(1);
    unused.lock()->backendData = std::make_shared<int>(2);

    // Piece's prefab and JSON go; Diamond and its JSON stay. The atlas stays too: the sprite in
    // use is still the one it gives out, and the unused sprite keeps its size but not its texture.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2);
    EXPECT_TRUE(dropped.expired());
    EXPECT_TRUE(json.expired());
    EXPECT_EQ(Resources::LoadPrefab("Mirelo/Prefabs/Diamond"), held);
    EXPECT_EQ(Resources::LoadSprite("TestUI#a"), sprite);
    EXPECT_TRUE(sprite->backendData);
    ASSERT_FALSE(unused.expired());
    EXPECT_FALSE(unused.lock()->backendData);
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0);
    held.reset();
    // With the last outside holder gone, Diamond's prefab and its JSON go as well.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2);
}

// Adds the scene loader to the fixture. The base SetUp runs first, so the component types and the
// resource root are in place; TearDown is inherited as it is.
class SceneLoading : public ResourcesTest {
protected:
    void SetUp() override {
        ResourcesTest::SetUp();
        Resources::InstallSceneLoader();
    }
};

TEST_F(SceneLoading, ASceneFileFillsTheSceneAndKeepsSurvivors) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
    Scene* level = SceneManager::GetActiveScene();
    EXPECT_EQ(level->Name(), "Level");
    ASSERT_EQ(level->RootCount(), 2);
    Node* board = level->RootNodes()[0];
    EXPECT_EQ(board->name, "Board");
    // References in a scene start at the root of that name.
    EXPECT_EQ(board->GetComponent<Probe>()->target.Get(), Node::FindByName("Hud/Label"));
    EXPECT_TRUE(board->GetComponent<Probe>()->awoken);

    Node* keeper = Node::Create("Keeper");
    Node::DontDestroyOnLoad(keeper);
    // The board dies with its scene. The Ref turns false then, whereas the plain pointer must not
    // be touched after the switch.
    Ref<Node> boardRef = board;
    ASSERT_TRUE(SceneManager::LoadScene("Next"));
    // Unlike LoadSceneNow, LoadScene only queues the switch, which happens in the next frame.
    App::RunFrames(1);
    Scene* next = SceneManager::GetActiveScene();
    EXPECT_EQ(next->Name(), "Next");
    // Two roots, both from the file: the surviving Keeper is not counted among the new scene's.
    ASSERT_EQ(next->RootCount(), 2);
    EXPECT_EQ(next->RootNodes()[0]->name, "Other");
    EXPECT_EQ(next->RootNodes()[1]->name, "Gem");   // a prefab instance as a root
    EXPECT_TRUE(next->RootNodes()[1]->GetComponent<Counter>());
    EXPECT_FALSE(boardRef);
    EXPECT_EQ(Node::FindByName("Keeper"), keeper);
}

TEST_F(SceneLoading, AsyncLoadReportsProgressUpToOne) {
    auto op = SceneManager::LoadSceneAsync("Level");
    float last = 0;
    // Bounded, so a load that never finishes fails the checks below instead of hanging the run.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        App::RunFrames(1);
        EXPECT_GE(op->progress, last);
        last = op->progress;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->succeeded);
    EXPECT_EQ(op->progress, 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Level");
}

TEST_F(SceneLoading, ABrokenOrMissingSceneIsRefusedBeforeAnythingIsUnloaded) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Level"));
    std::vector<std::string> lines;
    int id = Log::AddObserver([&](LogLevel, const std::string& line) { lines.push_back(line); });
    EXPECT_FALSE(SceneManager::LoadScene("Broken"));
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    Log::RemoveObserver(id);
    // A load queued by mistake would take effect in this frame, so the active scene is checked
    // only after it.
    App::RunFrames(1);
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "Level");
    ASSERT_EQ(lines.size(), 2u);
    // The path starts at /0 because it counts the scene's root nodes, with no prefab root above
    // them.
    EXPECT_THAT(lines[0], HasSubstr("Scenes/Broken.json: /0/components/0/type: unknown component type Nope"));
    EXPECT_THAT(lines[1], HasSubstr("Scenes/Nowhere.json: file not found"));
}

}  // namespace

// One file, two names: aliases.json maps whole folders of the resource folder.
TEST_F(ResourcesTest, AliasedFoldersReachTheOneCopyUnderTheirOtherName) {
    TempFolder root;
    namespace fs = std::filesystem;
    fs::create_directories(root.path + "/Game/UI");
    fs::create_directories(root.path + "/UIX");
    std::ofstream(root.path + "/Game/UI/panel.json") << "{\"a\": 1}";
    // A different value from Game/UI/panel.json, so the checks below can tell which of the two
    // files was read.
    std::ofstream(root.path + "/UIX/panel.json") << "{\"a\": 2}";
    std::ofstream(root.path + "/Game/UI/dot.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"/>)";
    std::ofstream(root.path + "/aliases.json") << R"({"UI": "Game/UI", "Out": "../elsewhere"})";
    // The folder is complete, aliases.json included, before it becomes the root. TearDown clears
    // the cache and puts the usual root back.
    Resources::SetRoot(root.path);

    const std::pair<const char*, const char*> cases[] = {
        {"UI/panel", "Game/UI/panel"},   // the aliased folder
        {"UI", "Game/UI"},
        {"Game/UI/panel", "Game/UI/panel"},   // the real name stays
        {"UIX/panel", "UIX/panel"},           // only a whole folder name is an alias
        {"Out/x", "Out/x"},                   // an alias may not leave the resource folder
    };
    // Resolve only rewrites the name: it adds no extension, and a name it has no usable alias for
    // comes back unchanged.
    for (auto [path, stored] : cases) EXPECT_EQ(Resources::Resolve(path), stored) << path;

    EXPECT_EQ(Resources::FilePath("UI/panel", ".json"), root.path + "/Game/UI/panel.json");
    ASSERT_TRUE(Resources::LoadJson("UI/panel"));
    EXPECT_EQ((*Resources::LoadJson("UI/panel"))["a"], 1);
    EXPECT_EQ((*Resources::LoadJson("UIX/panel"))["a"], 2);
    auto sprite = Resources::LoadSprite("UI#dot");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->file, root.path + "/Game/UI/dot.svg");
    EXPECT_EQ(sprite->pixelWidth, 8);
}
