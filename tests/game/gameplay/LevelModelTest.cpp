/*
 * Loads levels and checks what the scene makes of them: the port lists and their order, the finger
 * colliders, the skins, the stripped-down thumbnail, and how the loading time grows. Play puts a
 * level in the scene, either by name or, with an empty name, from templateToLoad, which must be
 * set just before the call. The loaded level is then the first child of the game view. Several
 * tests run a frame before looking, so that removals and first updates have taken place.
 */
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "game/gameplay/Bathtub.h"
#include "game/gameplay/LevelComponent.h"
#include "game/gameplay/Pipe.h"
#include "game/player/PlayerMan.h"
#include "game/screens/LevelsMan.h"
#include "tests/game/gameplay/BigLevel.h"
#include "tests/game/gameplay/GameplayFixture.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace {
// The names come out in list order, so comparing them checks the order as well as the content. A
// record with no port gives "?", which shows up as a mismatch instead of a crash.
std::vector<std::string> Names(const std::vector<std::shared_ptr<PipePort>>& ports) {
    std::vector<std::string> names;
    for (auto& p : ports) names.push_back(p->port ? p->port->name : "?");
    return names;
}
}  // namespace

// The zero depends on the number's range, not on the length of its text: 9 becomes 09 and 10
// stays, while -5 has one digit and still gets none.
TEST(LevelTemplatePath, NumbersFromZeroToNineGetALeadingZeroAndNegativeOnesNone) {
    const std::pair<int, const char*> cases[] = {
        {1, "Mirelo/Prefabs/Levels/Level 01"}, {7, "Mirelo/Prefabs/Levels/Level 07"},
        {9, "Mirelo/Prefabs/Levels/Level 09"}, {10, "Mirelo/Prefabs/Levels/Level 10"},
        {12, "Mirelo/Prefabs/Levels/Level 12"}, {123, "Mirelo/Prefabs/Levels/Level 123"},
        {0, "Mirelo/Prefabs/Levels/Level 00"}, {-5, "Mirelo/Prefabs/Levels/Level -5"},
        {-12, "Mirelo/Prefabs/Levels/Level -12"}};
    for (auto& [id, path] : cases) {
        EXPECT_EQ(MireloGameScene::LevelTemplatePath(id), path) << id;
        EXPECT_EQ(LevelsMan::LevelTemplatePath(id), path) << "the level screen builds the same path";
    }
}

TEST_F(GameplayTest, TheLevelListsHoldThePipesInReverseChildOrder) {
    MireloGameScene* scene = Play("WalkOrder");
    ASSERT_NE(scene, nullptr);
    // The order has a use: when two ports are in reach of the finger, the one earlier in this list
    // takes the line.
    EXPECT_EQ(Names(scene->pipePorts), (std::vector<std::string>{"f0", "p0", "p1", "s0"}));
    EXPECT_EQ(Names(scene->startPorts), (std::vector<std::string>{"s0"}));
    EXPECT_EQ(Names(scene->finishPorts), (std::vector<std::string>{"f0"}));
    ASSERT_EQ(scene->finishs.size(), 1u);
    EXPECT_EQ(scene->finishs[0]->name, "F");
    // The records are shared: a port marked through one list is marked in the others.
    scene->startPorts[0]->used = true;
    // Index 3 is s0, the last name in the full list and the same record as startPorts[0].
    EXPECT_TRUE(scene->pipePorts[3]->used);
    EXPECT_EQ(scene->pipePorts[0]->pipe->name, "F");
}

TEST_F(GameplayTest, EveryPortCatchesAFingerWithinPointThree) {
    MireloGameScene* scene = Play("WalkOrder");
    ASSERT_NE(scene, nullptr);
    for (auto& port : scene->pipePorts) {
        auto* circle = port->port->GetComponent<CircleCollider2D>();
        ASSERT_NE(circle, nullptr) << port->port->name;
        EXPECT_FLOAT_EQ(circle->radius, 0.3f);
        // Setting the radius must not leave a port with two colliders, so the number of them is
        // checked as well as the size.
        EXPECT_EQ(port->port->GetComponents<CircleCollider2D>().size(), 1u) << "one collider per port";
    }
}

TEST_F(GameplayTest, EdgeAidsGoInPlayAndStayInATryOut) {
    MireloGameScene* scene = Play("WalkOrder");
    ASSERT_NE(scene, nullptr);
    App::RunFrames(1);
    EXPECT_EQ(scene->ndGameView->GetChild(0)->Find("E"), nullptr);

    // The flag is set before the level is loaded again; the same level then keeps the "E" node
    // that it lost in play.
    GameMan::Instance()->tryLevel = true;
    scene = Play("WalkOrder");
    ASSERT_NE(scene, nullptr);
    App::RunFrames(1);
    EXPECT_NE(scene->ndGameView->GetChild(0)->Find("E"), nullptr);
}

TEST_F(GameplayTest, AThumbnailRaisesSpritesAndDropsBodiesAndEdges) {
    MireloGameScene* scene = Play("Pairs");
    ASSERT_NE(scene, nullptr);
    Node* level = scene->ndGameView->GetChild(0);
    Node* tap = level->Find("Tap A");
    // The order is read before the call because the sprite is raised from its own value: with an
    // argument of 5 it ends 305 higher, so the sprites of a level keep their order among
    // themselves.
    int before = tap->GetComponent<SpriteRenderer>()->sortingOrder;
    // An edge and a body are added by hand, so that there is surely one of each to remove.
    Node::Create("Edge", level)->tag = "Edge";
    tap->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Static;
    LevelComponent::LoopSprite(level, 5);
    App::RunFrames(1);
    EXPECT_EQ(tap->GetComponent<SpriteRenderer>()->sortingOrder, before + 305);
    EXPECT_EQ(tap->GetComponent<SpriteRenderer>()->maskInteraction, SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_FLOAT_EQ(tap->GetLocalPosition().z, -1);
    // Only the depth changes; the tap keeps its x of -1.5.
    EXPECT_FLOAT_EQ(tap->GetLocalPosition().x, -1.5f);
    EXPECT_EQ(tap->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(level->Find("Edge"), nullptr);
    // Nested sprites (the port rings) are raised too.
    EXPECT_GE(level->Find("Tap A/Ports/Port")->GetComponent<SpriteRenderer>()->sortingOrder, 305);
}

TEST_F(GameplayTest, TargetsAndAnimalsWearTheCurrentSkinsAndFollowAChange) {
    // Skin 5 is for the animal only. The house takes its picture from ItemType_EGG_SKIN, which is
    // why it still shows toilet_man_1 below.
    PlayerMan::Instance()->SetCurrentSkinId(5, ItemType_SKIN, false);
    MireloGameScene::templateToLoad = Resources::LoadPrefab(MireloGameScene::LevelTemplatePath(5));
    ASSERT_NE(Play("", 5), nullptr);
    App::RunFrames(1);
    Node* level = Scene()->ndGameView->GetChild(0);
    // A missing sprite gives "none", but the path itself must exist in the level, because the
    // found node is used without a check.
    auto spriteOf = [&](const char* path) {
        auto s = level->Find(path)->GetComponent<SpriteRenderer>()->sprite;
        return s ? s->name : std::string("none");
    };
    EXPECT_EQ(spriteOf("House"), "toilet_man_1");
    EXPECT_EQ(spriteOf("Toilet"), "toilet") << "a toilet keeps its own picture";
    // rfind with position 0 can match only at the start, so this asks for the prefix and leaves
    // the rest of the name open.
    EXPECT_EQ(spriteOf("House/Animal").rfind("dirtyanimal_5_", 0), 0u) << spriteOf("House/Animal");
    // No frame is run after the change, so the picture must have been replaced by the time the
    // call returns.
    PlayerMan::Instance()->SetCurrentSkinId(3, ItemType_EGG_SKIN, true);
    EXPECT_EQ(spriteOf("House"), "toilet_man_3");
}

TEST_F(GameplayTest, ATubPictureFollowsTheBathroomSkinAndItsIndex) {
    ASSERT_NE(Play("Pairs"), nullptr);
    App::RunFrames(1);
    Node* level = Scene()->ndGameView->GetChild(0);
    PlayerMan::Instance()->SetCurrentSkinId(4, ItemType_EGG_SKIN, true);
    // The first number is the skin and the second the tub's own index, so the two tubs share the 4
    // and differ in the 1 and 2.
    EXPECT_EQ(level->Find("Tub A")->GetComponent<SpriteRenderer>()->sprite->name, "bathtub_4_1");
    EXPECT_EQ(level->Find("Tub B")->GetComponent<SpriteRenderer>()->sprite->name, "bathtub_4_2");
}

TEST_F(GameplayTest, EveryPieceLoadsAndItsPortsAreTouchable) {
    namespace fs = std::filesystem;
    // The folder is walked, so a new piece is covered without a change here. Pieces with no Pipe
    // are counted but need no ports.
    int pieces = 0;
    for (auto& entry : fs::directory_iterator(std::string(MIRELO_RESOURCE_DIR) + "/Mirelo/Prefabs/Pieces")) {
        if (entry.path().extension() != ".json") continue;
        std::string path = "Mirelo/Prefabs/Pieces/" + entry.path().stem().string();
        Node* piece = Resources::Instantiate(path);
        ASSERT_NE(piece, nullptr) << path;
        ++pieces;
        Pipe* pipe = piece->GetComponent<Pipe>();
        if (!pipe) continue;
        EXPECT_TRUE(piece->tag == "Start" || piece->tag == "Pipe" || piece->tag == "Finish") << path;
        ASSERT_TRUE(pipe->hintParent) << path;
        EXPECT_GT(pipe->hintParent->ChildCount(), 0) << path;
        for (Node* port : pipe->hintParent->Children()) EXPECT_EQ(port->tag, "Player") << path;
        if (piece->tag == "Finish") {
            EXPECT_EQ(pipe->hintParent->ChildCount(), 1) << path << ": a target is washed only with one port";
            EXPECT_NE(piece->GetComponent<Bathtub>(), nullptr) << path << ": its animal is washed";
        }
    }
    // Without a minimum, an empty folder would pass because the loop had checked nothing.
    EXPECT_GE(pieces, 10);
}

// Loading grows with the pieces, not with their square. Every piece's reference fields used to walk
// all the fixups made before them (20,000 pieces took 38 s), and each animal's event registration
// walked all the earlier ones. Quadratic work makes four times the pieces cost about sixteen times
// as long; linear work about four.
TEST_F(GameplayTest, ALevelOfTwentyThousandPiecesLoadsInTimeGrowingWithThePieces) {
    // The level is built before the clock starts, so only Play is timed, and the result is in
    // seconds.
    auto secondsToLoad = [&](int pieces) {
        MireloGameScene::templateToLoad = BigLevel(pieces);
        const auto start = std::chrono::steady_clock::now();
        MireloGameScene* scene = Play("");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        // An ASSERT cannot be used in a lambda that returns a value, so a failed load is reported
        // here and the next check has to allow for a null scene.
        EXPECT_NE(scene, nullptr);
        // Every port of every piece made it into the level's lists.
        EXPECT_GT(scene ? scene->pipePorts.size() : 0u, static_cast<size_t>(pieces)) << pieces;
        return took.count();
    };
    secondsToLoad(500);   // warm: the piece prefabs and sprites are cached from here on
    // The best of two runs each, so a busy machine does not decide.
    const double small = std::min(secondsToLoad(5000), secondsToLoad(5000));
    const double large = std::min(secondsToLoad(20000), secondsToLoad(20000));
    // The limit of 8 lies between the 4 of linear work and the 16 of quadratic work. If 5,000
    // pieces take 0.5 s, 20,000 must stay under 4 s: linear growth gives about 2 s, quadratic
    // about 8 s.
    EXPECT_LT(large, 8 * small) << "5,000 pieces in " << small << " s, 20,000 in " << large << " s";
}
