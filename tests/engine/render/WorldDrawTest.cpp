#include "RenderFixture.h"

#include "engine/platform/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
SpriteRenderer* AddSprite(const std::string& name, Node* parent, int order, std::shared_ptr<Sprite> sprite) {
    Node* n = Node::Create(name, parent);
    auto* r = n->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    return r;
}
}  // namespace

TEST_F(RenderTest, WorldDrawsBySortingOrderThenHierarchyOrder) {
    auto sprite = TestSprite();
    Node* board = Node::Create("Board");
    auto* a = AddSprite("A", board, 5, sprite);
    auto* b = AddSprite("B", board, -3, sprite);
    auto* c = AddSprite("C", board, 5, sprite);
    Node* group = Node::Create("Group", board);
    auto* d = AddSprite("D", group, 0, sprite);
    auto* e = AddSprite("E", nullptr, -3, sprite);   // a later root with the same order as B
    App::RunFrames(1);
    std::vector<const Object*> drawn;
    for (auto& r : Null().Draws()) drawn.push_back(r.source);
    EXPECT_EQ(drawn, (std::vector<const Object*>{b, e, d, a, c}));

    // Moving C in front of A in the hierarchy swaps the equal-order pair.
    c->node()->SetSiblingIndex(0);
    group->SetActive(false);
    App::RunFrames(1);
    drawn.clear();
    for (auto& r : Null().Draws()) drawn.push_back(r.source);
    EXPECT_EQ(drawn, (std::vector<const Object*>{b, e, c, a}));
}

// A drawn line is many segments of one order: their outlines all go under all of them (else each
// segment's edge would cut into the one before), and orders below and above keep their place.
TEST_F(RenderTest, LineOutlinesDrawUnderEverythingOfTheirOrder) {
    const Color edge = Color::Rgb255(0x2A, 0x5F, 0xA8);
    auto addLine = [&](const std::string& name, int order, float outline) {
        auto* r = Node::Create(name)->AddComponent<LineRenderer>();
        r->SetPositions({{0, 0}, {1, 0}});
        r->sortingOrder = order;
        r->outlineWidth = outline;
        r->outlineColor = edge;
        return r;
    };
    auto* below = addLine("Below", 4, 0.05f);
    auto* a = addLine("A", 5, 0.05f);
    auto* sprite = AddSprite("S", nullptr, 5, TestSprite());
    auto* b = addLine("B", 5, 0.05f);
    addLine("Plain", 5, 0);   // joins B's draw
    auto* above = addLine("Above", 6, 0.05f);
    App::RunFrames(1);
    std::vector<std::pair<const Object*, bool>> drawn;   // (source, is an outline)
    for (auto& r : Null().Draws()) {
        const Vertex& v = Null().Vertices()[static_cast<size_t>(r.firstVertex)];
        drawn.push_back({r.source, v.r == 0x2A && v.g == 0x5F && v.b == 0xA8});
    }
    // Lines one after another with one texture go out as one draw, named by the first of them.
    using P = std::pair<const Object*, bool>;
    EXPECT_EQ(drawn, (std::vector<P>{P{below, true}, P{below, false}, P{a, true}, P{a, false}, P{sprite, false},
                                     P{b, false}, P{above, true}, P{above, false}}));
}

TEST_F(RenderTest, SpriteQuadCoversItsWorldSizeAroundThePivot) {
    auto sprite = TestSprite(200, 100);
    sprite->pivot = {0, 0};
    auto* r = AddSprite("S", nullptr, 0, sprite);
    r->node()->SetPosition({1, 1, 0});
    r->color = Color(1, 0, 0, 0.5f);
    App::RunFrames(1);
    ASSERT_EQ(Null().Draws().size(), 1u);
    const auto& d = Null().Draws()[0];
    EXPECT_EQ(d.vertexCount, 4);
    float minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < d.vertexCount; ++i) {
        const Vertex& v = Null().Vertices()[static_cast<size_t>(d.firstVertex + i)];
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
        EXPECT_EQ(v.a, 128);
    }
    // 100 px per unit, origin at the screen centre (360, 640), y down.
    EXPECT_FLOAT_EQ(minX, 460);
    EXPECT_FLOAT_EQ(maxX, 660);
    EXPECT_FLOAT_EQ(minY, 440);
    EXPECT_FLOAT_EQ(maxY, 540);
}

TEST_F(RenderTest, MissingSpriteDrawsNothingAndIsLoggedOnce) {
    auto sprite = TestSprite();
    sprite->file = "/nonexistent/ghost.svg";
    sprite->name = "ghost";
    int warnings = 0;
    int id = Log::AddObserver([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Warning && line.find("ghost") != std::string::npos) ++warnings;
    });
    AddSprite("G1", nullptr, 0, sprite);
    AddSprite("G2", nullptr, 0, sprite);
    App::RunFrames(3);
    Log::RemoveObserver(id);
    EXPECT_TRUE(Null().Draws().empty());
    EXPECT_EQ(warnings, 1);
}

TEST_F(RenderTest, SpriteMaskClipsInsideAndOutsideExactly) {
    auto sprite = TestSprite();
    Node* item = Node::Create("Item");
    item->SetPosition({-1, 2, 0});
    auto* mask = Node::Create("Mask", item)->AddComponent<SpriteMask>();
    mask->size = {2, 1};   // 200×100 pixels centred on (-1, 2): x 160..360, y 390..490
    Node* level = Node::Create("Level", item);
    auto* inside = AddSprite("Inside", level, 300, sprite);
    inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    auto* outside = AddSprite("Outside", level, 301, sprite);
    outside->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
    auto* plain = AddSprite("Plain", level, 302, sprite);
    App::RunFrames(1);

    std::vector<RectI> insideClips, outsideClips;
    bool plainClipped = true;
    for (auto& d : Null().Draws()) {
        if (d.source == inside) insideClips.push_back(d.clip);
        if (d.source == outside) outsideClips.push_back(d.clip);
        if (d.source == plain) plainClipped = d.clipped;
    }
    ASSERT_EQ(insideClips.size(), 1u);
    EXPECT_EQ(insideClips[0], (RectI{160, 390, 200, 100}));
    EXPECT_FALSE(plainClipped);
    // Outside: the screen minus the mask, as bands that neither overlap it nor each other.
    long area = 0;
    for (const RectI& r : outsideClips) {
        EXPECT_TRUE(r.Intersect(insideClips[0]).Empty());
        area += static_cast<long>(r.w) * r.h;
    }
    EXPECT_EQ(area, 720L * 1280 - 200 * 100);

    // A masked sprite with no mask anywhere is not drawn at all.
    mask->node()->SetActive(false);
    App::RunFrames(1);
    for (auto& d : Null().Draws()) EXPECT_NE(d.source, inside);
}

TEST_F(RenderTest, MasksClipOnlyTheRenderersOfTheirOwnItem) {
    auto sprite = TestSprite();
    SpriteRenderer* miniatures[2];
    for (int i = 0; i < 2; ++i) {
        Node* item = Node::Create("Item" + std::to_string(i));
        item->SetPosition({i * 3.f - 1.5f, 0, 0});
        Node::Create("Mask", item)->AddComponent<SpriteMask>()->size = {1, 1};
        miniatures[i] = AddSprite("Mini", Node::Create("Level", item), 300, sprite);
        miniatures[i]->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    }
    App::RunFrames(1);
    for (int i = 0; i < 2; ++i) {
        std::vector<RectI> clips;
        for (auto& d : Null().Draws())
            if (d.source == miniatures[i]) clips.push_back(d.clip);
        ASSERT_EQ(clips.size(), 1u);
        int left = static_cast<int>(360 + (i * 3 - 1.5f) * 100 - 50);
        EXPECT_EQ(clips[0], (RectI{left, 590, 100, 100}));
    }
}

TEST_F(RenderTest, FlippedSpriteMirrorsItsTextureAboutThePivot) {
    auto sprite = TestSprite();
    sprite->pivot = {0, 0.5f};
    auto* r = AddSprite("S", nullptr, 0, sprite);
    r->flipX = true;
    App::RunFrames(1);
    ASSERT_EQ(Null().Draws().size(), 1u);
    const auto& v = Null().Vertices();
    // The quad now lies left of the pivot, and its left edge shows the texture's right edge.
    for (const Vertex& p : v) EXPECT_LE(p.x, 360.001f);
    auto leftmost = std::min_element(v.begin(), v.end(), [](const Vertex& a, const Vertex& b) { return a.x < b.x; });
    EXPECT_FLOAT_EQ(leftmost->u, 1);
}

TEST_F(RenderTest, RendererAlphaFadesThroughTheFadeInterface) {
    auto* s = AddSprite("S", nullptr, 0, TestSprite());
    auto* line = Node::Create("L")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}});
    for (IFadeable* f : {static_cast<IFadeable*>(s), static_cast<IFadeable*>(line)}) {
        f->SetAlpha(0.25f);
        EXPECT_FLOAT_EQ(f->GetAlpha(), 0.25f);
    }
    EXPECT_FLOAT_EQ(s->color.a, 0.25f);
    App::RunFrames(1);
    for (auto& d : Null().Draws()) {
        if (d.source != line) continue;
        uint8_t maxAlpha = 0;
        for (int i = 0; i < d.vertexCount; ++i)
            maxAlpha = std::max(maxAlpha, Null().Vertices()[static_cast<size_t>(d.firstVertex + i)].a);
        EXPECT_EQ(maxAlpha, 64);
    }
}

TEST_F(RenderTest, WorldRenderersInsideACanvasDrawInCanvasUnitsClippedByTheirMask) {
    // A level button: a UI item whose miniature is a world template, clipped by the item's mask.
    Canvas* canvas = MakeCanvas();
    RectTransform* item = MakeRect("Item", canvas->node(), {-180, 300}, {300, 300});
    Node* levelHolder = MakeRect("ndLevel", item->node(), {0, 0}, {0, 0})->node();
    levelHolder->SetLocalScale({100, 100, 1});   // world units → canvas units
    auto* mask = Node::Create("Mask", levelHolder)->AddComponent<SpriteMask>();
    mask->size = {2, 2};
    Node* level = Node::Create("Level 07");
    level->SetParent(levelHolder, false);
    level->SetLocalScale({0.28f, 0.28f, 1});
    auto* tub = AddSprite("Tub", level, 305, TestSprite());
    tub->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
    tub->node()->SetLocalPosition({1, 0, 0});
    auto* under = AddSprite("Floor", level, 301, TestSprite());
    // A mask on a UI node is that node's rectangle: this one (off to the right) is not the tub's.
    MakeRect("Other item", canvas->node(), {200, 0}, {100, 100})->node()->AddComponent<SpriteMask>();
    App::RunFrames(1);
    std::vector<const Object*> drawn;
    for (auto& d : Null().Draws()) drawn.push_back(d.source);
    ASSERT_EQ(drawn, (std::vector<const Object*>{under, tub}));
    const auto& d = Null().Draws()[1];
    // The mask: 200 canvas units around the item's centre (180, 340) on the 720×1280 screen.
    EXPECT_EQ(d.clip, (RectI{80, 240, 200, 200}));
    float minX = 1e9, maxX = -1e9;
    for (int i = 0; i < d.vertexCount; ++i) {
        const Vertex& v = Null().Vertices()[static_cast<size_t>(d.firstVertex + i)];
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    }
    // A mask on the item's own UI node would clip to the item's rectangle instead.
    mask->node()->SetActive(false);
    item->node()->AddComponent<SpriteMask>();
    App::RunFrames(1);
    EXPECT_EQ(Null().Draws()[1].clip, (RectI{30, 190, 300, 300}));
    // One world unit at scale 0.28 is 28 canvas units, offset by 28 to the right.
    EXPECT_NEAR(minX, 180 + 28 - 14, 1e-3);
    EXPECT_NEAR(maxX, 180 + 28 + 14, 1e-3);
}

TEST_F(RenderTest, AHeadlessScreenshotDrawsTheFrameInMemory) {
    camera->backgroundColor = Color::Rgb255(0xEA, 0xF6, 0xFB);
    auto sprite = Resources::LoadSprite("Test#square");   // a red 100×100 square
    ASSERT_NE(sprite, nullptr);
    auto* r = AddSprite("Red", nullptr, 0, sprite);
    r->node()->SetPosition({-2, 2, 0});
    App::RunFrames(1);
    std::string path = std::string(MIRELO_BINARY_DIR) + "/render_headless_shot.png";
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->w, 720);
    ASSERT_EQ(shot->h, 1280);
    auto pixel = [&](int x, int y) {
        SDL_Color c{};
        Uint32 p = 0;
        std::memcpy(&p, static_cast<Uint8*>(shot->pixels) + y * shot->pitch + x * shot->format->BytesPerPixel,
                    shot->format->BytesPerPixel);
        SDL_GetRGB(p, shot->format, &c.r, &c.g, &c.b);
        return c;
    };
    SDL_LockSurface(shot);
    SDL_Color red = pixel(160, 440), bg = pixel(300, 440);
    SDL_UnlockSurface(shot);
    SDL_FreeSurface(shot);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
    EXPECT_EQ(bg.r, 0xEA);
    EXPECT_EQ(bg.b, 0xFB);
    // The headless frames go on as before.
    App::RunFrames(1);
    ASSERT_EQ(Null().Draws().size(), 1u);
    EXPECT_EQ(Null().Draws()[0].source, r);
}

TEST_F(RenderTest, SpriteTexturesAreMadeOnceAndRemadeForANewFilterOrADenserScreen) {
    auto sprite = TestSprite();
    AddSprite("A", nullptr, 0, sprite);
    AddSprite("B", nullptr, 0, sprite);
    App::RunFrames(3);
    EXPECT_EQ(Null().LiveTextureCount(), 1);
    TextureId first = Null().Draws()[0].texture;
    EXPECT_EQ(Null().Draws()[1].texture, first);
    int w = 0, h = 0;
    ASSERT_TRUE(Null().TextureSize(first, w, h));
    EXPECT_EQ(w, 100);

    RenderSystem::Get().SetQuality(0);   // nearest filtering, and half the raster size
    App::RunFrames(1);
    EXPECT_EQ(Null().LiveTextureCount(), 1);
    TextureId low = Null().Draws()[0].texture;
    EXPECT_NE(low, first);
    ASSERT_TRUE(Null().TextureSize(low, w, h));
    EXPECT_EQ(w, 50);
    RenderSystem::Get().SetQuality(2);
    App::RunFrames(1);
    ASSERT_TRUE(Null().TextureSize(Null().Draws()[0].texture, w, h));
    EXPECT_EQ(w, 100);
    EXPECT_EQ(Null().LiveTextureCount(), 1);
}
