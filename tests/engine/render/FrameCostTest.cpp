// Once warmed up, drawing a frame allocates nothing: every buffer is reused.
#include "RenderFixture.h"

#include "engine/render/Image.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The counting operator new below pairs malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Atomic because any thread may allocate, and initialised at compile time because operator new can
// run before main.
std::atomic<long> g_allocations{0};
std::atomic<bool> g_counting{false};
}  // namespace

// Replaces the allocator of the whole test program, but counts just while g_counting is set. Zero
// bytes become one, since malloc(0) may return null and operator new may not.
void* operator new(std::size_t n) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Every form, so nothing allocated by a form left alone is freed here (or the reverse).
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (g_counting) ++g_allocations;
    return std::malloc(n ? n : 1);
}
// The array forms go through the single-object ones, so each allocation is counted once.
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t& tag) noexcept { return operator new(n, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

TEST_F(RenderTest, AWarmFrameAllocatesNothing) {
    auto sprite = TestSprite();
    Node* mask = Node::Create("Mask");
    mask->AddComponent<SpriteMask>()->size = {3, 3};
    // Mixes what could make the renderer regroup its draws: seven sorting orders, masked and
    // unmasked sprites in turn, rotations and lines of different shapes.
    for (int i = 0; i < 50; ++i) {
        auto* s = Node::Create("S", mask)->AddComponent<SpriteRenderer>();
        s->sprite = sprite;
        s->sortingOrder = i % 7;
        s->maskInteraction = i % 2 ? SpriteMaskInteraction::VisibleInsideMask : SpriteMaskInteraction::None;
        s->node()->SetLocalRotation(i * 7.f);
        auto* l = Node::Create("L")->AddComponent<LineRenderer>();
        l->SetPositions({{0, 0, 0}, {1, float(i) / 10, 0}, {2, 0, 0}});
    }
    Canvas* canvas = MakeCanvas();
    auto* image = MakeRect("I", canvas->node(), {0, 0}, {100, 100})->node()->AddComponent<Image>();
    image->sprite = sprite;
    MakeRect("T", canvas->node(), {0, 100}, {300, 50})->node()->AddComponent<Text>()->text = "Level 12";
    // Buffers may grow in these first frames; the ten measured ones draw the same scene and must
    // reuse them.
    for (int i = 0; i < 5; ++i) RenderSystem::Get().RenderFrameNow();
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 10; ++i) RenderSystem::Get().RenderFrameNow();
    // Counting stops before EXPECT_EQ, which may allocate for itself.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
}
