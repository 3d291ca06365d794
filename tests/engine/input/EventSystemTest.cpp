/*
 * Feeds touches, text and keys into Input, runs frames and checks what the UI makes of them: which
 * widget gets a press, when it becomes a click or a scroll drag, how text fields filter typing,
 * and when the app needs another frame. Tests build widgets in code on the fixture's canvas, in
 * units measured from its centre, and Screen turns such a point into touch coordinates. Injected
 * events are handled as frames run, so a frame has to pass between an injection and the check of
 * its result. Listeners that capture local counters and vectors record the outcome.
 */
#include "InputFixture.h"

#include "engine/render/CanvasGroup.h"
#include "engine/render/InputField.h"
#include "engine/render/RectMask2D.h"
#include "engine/render/ScrollRect.h"
#include "engine/render/Text.h"
#include "engine/render/Toggle.h"

#include <limits>
#include "engine/render/UIRaycaster.h"

TEST_F(InputTest, APressGoesToTheTopmostRaycastTarget) {
    int under = 0, over = 0, otherCanvas = 0;
    MakeButton("Under", canvas->node(), {0, 0}, {200, 200}, &under);
    MakeButton("Over", canvas->node(), {50, 0}, {100, 100}, &over);
    Node* c2 = Node::Create("Canvas2");
    c2->AddComponent<RectTransform>();
    c2->AddComponent<Canvas>()->sortingOrder = -1;   // drawn below the first canvas
    MakeButton("Low", c2, {0, 0}, {720, 1280}, &otherCanvas);

    // "Under" spans x from -100 to 100 and "Over" from 0 to 100, so 60 lies on both and the later
    // sibling wins. At -60 only "Under" is hit, and (0, 500) misses both and falls through to the
    // canvas below.
    Tap(Screen({60, 0}));
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Tap(Screen({-60, 0}));
    EXPECT_EQ(under, 1);
    Tap(Screen({0, 500}));
    EXPECT_EQ(otherCanvas, 1);
    EXPECT_EQ(over + under, 2);
}

TEST_F(InputTest, AClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    int a = 0, b = 0;
    Button* left = MakeButton("A", canvas->node(), {-200, 0}, {100, 100}, &a);
    MakeButton("B", canvas->node(), {200, 0}, {100, 100}, &b);

    // Down on A, up on B: neither clicks.
    Input::InjectTouch(TouchPhase::Began, Screen({-200, 0}), 0);
    App::RunFrames(1);
    EXPECT_TRUE(left->IsPressed());
    Input::InjectTouch(TouchPhase::Moved, Screen({200, 0}), 0);
    Input::InjectTouch(TouchPhase::Ended, Screen({200, 0}), 0);
    // The move and the release were injected together, and one finger's phases can be spread over
    // successive frames, so two frames are run.
    App::RunFrames(2);
    EXPECT_EQ(a + b, 0);
    EXPECT_FALSE(left->IsPressed());

    // A label over the button passes the press down to it.
    Node* label = MakeRect("Label", left->node(), {0, 0}, {80, 40})->node();
    label->AddComponent<Text>()->text = "Play";
    Tap(Screen({-200, 0}));
    EXPECT_EQ(a, 1);

    left->SetInteractable(false);
    Tap(Screen({-200, 0}));
    EXPECT_EQ(a, 1);
    left->SetInteractable(true);
    // The button's own flag is on again here; the group on the same node is enough to switch it
    // off.
    left->node()->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(left->IsInteractable());
    Tap(Screen({-200, 0}));
    EXPECT_EQ(a, 1);
}

TEST_F(InputTest, APressAndReleaseInOneFrameStillClicks) {
    int clicks = 0;
    MakeButton("B", canvas->node(), {0, 0}, {100, 100}, &clicks);
    Input::InjectTouch(TouchPhase::Began, Screen({0, 0}), 0);
    Input::InjectTouch(TouchPhase::Ended, Screen({0, 0}), 0);
    // Both events are waiting, but this frame shows just the Began and holds the Ended back for
    // the next one. Code that polls once per frame would otherwise miss a quick tap.
    App::RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    App::RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(clicks, 1);
    // The ended touch stays visible for one frame and is then dropped.
    App::RunFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TouchesReportMovesDeltasAndStillFrames) {
    Input::InjectTouch(TouchPhase::Began, {100, 100}, 0);
    Input::InjectTouch(TouchPhase::Began, {300, 300}, 1);
    App::RunFrames(1);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Input::InjectTouch(TouchPhase::Moved, {110, 95}, 0);
    // Two moves of one finger within a frame merge into one. The delta runs from the last frame's
    // position, (100, 100) to (120, 90), which is (20, -10) and not the last hop of (10, -5).
    Input::InjectTouch(TouchPhase::Moved, {120, 90}, 0);
    App::RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{20, -10}));
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
    // The emulated mouse follows finger 0, not the finger that went down last.
    EXPECT_EQ(Input::mousePosition().xy(), (Vec2{120, 90}));
    // With no new event the finger counts as still, and its delta must fall back to zero instead
    // of repeating the last one.
    App::RunFrames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{}));
}

TEST_F(InputTest, ADragOverAScrollViewMovesItAndClicksNothingBelow) {
    int clicks = 0;
    RectTransform* view = MakeRect("View", canvas->node(), {0, 0}, {600, 400});
    view->node()->AddComponent<Image>();
    view->node()->AddComponent<RectMask2D>();
    auto* scroll = view->node()->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", view->node(), {0, 0}, {1800, 400});
    // Pivot and anchors sit on the left edge, so an anchored x of 0 lines up the left edges of
    // content and view.
    content->pivot = {0, 0.5f};
    content->anchorMin = content->anchorMax = {0, 0.5f};
    content->ApplyLayout();
    scroll->content = content;
    // Without inertia, and clamped to its ends, the content's position depends on the finger's
    // travel alone.
    scroll->inertia = false;
    scroll->movementType = ScrollMovementType::Clamped;
    // The view's left edge is at -300, so the 1800 wide content has its centre at 600, and an item
    // 600 to the left of that lands at 0.
    MakeButton("Item", content->node(), {-600, 0}, {200, 200}, &clicks);   // content's left third
    int begins = 0, ends = 0;
    scroll->onBeginDrag.AddListener([&](const PointerEventData&) { ++begins; });
    scroll->onEndDrag.AddListener([&](const PointerEventData&) { ++ends; });
    App::RunFrames(1);
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);

    // A tap on the item (at the view's centre: the content's left edge is the view's) clicks it.
    Vec2 item = Screen({0, 0});
    Tap(item);
    EXPECT_EQ(clicks, 1);

    // A drag that starts on the item scrolls the content by the finger's travel and does not click.
    Input::InjectTouch(TouchPhase::Began, item, 0);
    App::RunFrames(1);
    for (int i = 1; i <= 6; ++i) {
        Input::InjectTouch(TouchPhase::Moved, item - Vec2{i * 100.f, 0}, 0);
        App::RunFrames(1);
    }
    Input::InjectTouch(TouchPhase::Ended, item - Vec2{600, 0}, 0);
    App::RunFrames(1);
    EXPECT_EQ(clicks, 1);
    // Six moves make up a single drag, so begin and end are each reported once.
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    // The content can travel 1800 - 600 = 1200 units, and the finger went 600, which is half.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-3);

    // Clamped at the far end.
    scroll->SetHorizontalNormalizedPosition(1);
    // At the far end the content is shifted left by its full travel of 1200.
    EXPECT_NEAR(content->anchoredPosition.x, -1200, 1e-3);
    // Infinity means that nothing on screen asks for another frame.
    EXPECT_EQ(App::SecondsUntilDue(), std::numeric_limits<double>::infinity());
}

TEST_F(InputTest, ASmallWobbleIsStillATap) {
    int clicks = 0;
    RectTransform* view = MakeRect("View", canvas->node(), {0, 0}, {600, 400});
    auto* scroll = view->node()->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", view->node(), {0, 0}, {1800, 400});
    scroll->content = content;
    MakeButton("Item", content->node(), {0, 0}, {200, 200}, &clicks);
    Input::InjectTouch(TouchPhase::Began, Screen({0, 0}), 0);
    App::RunFrames(1);
    // The finger stops 2 pixels short of the drag threshold, so the scroll view must not take the
    // press over from the button.
    Input::InjectTouch(TouchPhase::Moved, Screen({EventSystem::pixelDragThreshold - 2, 0}), 0);
    App::RunFrames(1);
    Input::InjectTouch(TouchPhase::Ended, Screen({EventSystem::pixelDragThreshold - 2, 0}), 0);
    App::RunFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(InputTest, PointerOverUIAnswersForRaycastTargetsOnly) {
    RectTransform* panel = MakeRect("Panel", canvas->node(), {0, 0}, {200, 200});
    auto* image = panel->node()->AddComponent<Image>();
    Input::InjectTouch(TouchPhase::Began, Screen({0, 0}), 0);
    // The panel reaches from -100 to 100, so finger 0 is on it and finger 1, at 300, is beside it.
    Input::InjectTouch(TouchPhase::Began, Screen({300, 0}), 1);
    App::RunFrames(1);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(0));
    // The id -1 gives the same answer as finger 0 here, while an id that is not down, such as 7
    // below, gives false.
    EXPECT_TRUE(EventSystem::IsPointerOverUI(-1));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(1));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(7));
    image->raycastTarget = false;
    // No frame has run since the flag changed, so the query must look at the current state of the
    // UI and not at a result kept from the last frame.
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
    image->raycastTarget = true;
    panel->node()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_FALSE(EventSystem::IsPointerOverUI(0));
}

TEST_F(InputTest, MasksHideWhatTheyClipFromThePointer) {
    int clicks = 0;
    RectTransform* view = MakeRect("View", canvas->node(), {0, 0}, {200, 200});
    view->node()->AddComponent<RectMask2D>();
    // The button covers x from 0 to 200 and the view ends at 100. The tap at 150 is on the button
    // but clipped away; the one at 50 is inside both.
    MakeButton("Half", view->node(), {100, 0}, {200, 200}, &clicks);   // right half sticks out
    Tap(Screen({150, 0}));
    EXPECT_EQ(clicks, 0);
    Tap(Screen({50, 0}));
    EXPECT_EQ(clicks, 1);
}

namespace {
// Builds a field from an image that can be hit and a child text that shows the value. The text is
// taken out of raycasts so that a tap reaches the field itself. A limit of 0 means no limit.
InputField* MakeField(Node* parent, InputContentType type, int limit) {
    RectTransform* rt = InputTest::MakeRect("Field", parent, {0, 0}, {400, 80});
    rt->node()->AddComponent<Image>();
    auto* field = rt->node()->AddComponent<InputField>();
    auto* text = InputTest::MakeRect("Text", rt->node(), {0, 0}, {380, 60})->node()->AddComponent<Text>();
    text->raycastTarget = false;
    field->textComponent = text;
    field->contentType = type;
    field->characterLimit = limit;
    return field;
}
}  // namespace

TEST_F(InputTest, AnIntegerFieldTakesDigitsAndALeadingMinusOnly) {
    InputField* field = MakeField(canvas->node(), InputContentType::IntegerNumber, 0);
    std::vector<std::string> changes, ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });
    Tap(Screen({0, 0}));
    ASSERT_TRUE(field->isFocused());
    Input::InjectText("1a-2");
    App::RunFrames(1);
    // Characters are judged one by one: "a" is dropped, and the minus is refused because it would
    // follow the 1.
    EXPECT_EQ(field->text(), "12");
    Input::InjectKey(KeyCode::Home, true);
    App::RunFrames(1);
    Input::InjectKey(KeyCode::Home, false);
    // The caret is now at the start. The first minus is accepted there, "x" is dropped, and the
    // second minus is refused because the text already has one.
    Input::InjectText("-x-");
    App::RunFrames(1);
    EXPECT_EQ(field->text(), "-12");
    EXPECT_EQ(field->textComponent->text, "-12");
    Input::InjectKey(KeyCode::Return, true);
    App::RunFrames(1);
    EXPECT_FALSE(field->isFocused());
    // Each batch of typed text reports one change with the final value, not one per character.
    EXPECT_EQ(changes, (std::vector<std::string>{"12", "-12"}));
    EXPECT_EQ(ends, (std::vector<std::string>{"-12"}));
    // Typing with no focus changes nothing.
    Input::InjectText("5");
    App::RunFrames(1);
    EXPECT_EQ(field->text(), "-12");
}

TEST_F(InputTest, AFieldKeepsItsLimitAndEndsItsEditWhenThePressGoesElsewhere) {
    InputField* field = MakeField(canvas->node(), InputContentType::Standard, 5);
    int clicks = 0;
    MakeButton("Other", canvas->node(), {0, 300}, {100, 100}, &clicks);
    int ends = 0;
    field->onEndEdit.AddListener([&](const std::string&) { ++ends; });
    Tap(Screen({0, 0}));
    Input::InjectText("关卡abcdef");
    App::RunFrames(1);
    // The limit counts characters, not bytes: the two Chinese characters take six bytes in UTF-8
    // but use up two of the five places, leaving three for "abc".
    EXPECT_EQ(field->text(), "关卡abc");
    EXPECT_LT(App::SecondsUntilDue(), 1);   // the caret blinks
    Input::InjectKey(KeyCode::Backspace, true);
    App::RunFrames(1);
    EXPECT_EQ(field->text(), "关卡ab");
    // One tap does both jobs: it ends the edit and still clicks the button it lands on.
    Tap(Screen({0, 300}));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, 1);
    field->SetText("123456789");
    // Text set from code is cut to the limit just like typed text.
    EXPECT_EQ(field->text(), "12345");
}

// Needs no fixture: the field stands alone without a node, and the answer depends on its content
// type and the arguments.
TEST(InputField, IntegerContentAcceptsByPosition) {
    InputField field;
    field.contentType = InputContentType::IntegerNumber;
    struct Case {
        // The typed character, the position it would go to, and the text already there.
        char32_t ch;
        int pos;
        std::u32string current;
        bool ok;
    };
    // A minus is accepted at position 0 if the text has none yet. A digit may not go in front of
    // an existing minus, so '3' fails at 0 in "-1" and passes at 1. The last case is a digit
    // outside ASCII, which is refused.
    const Case cases[] = {
        {U'7', 0, U"", true},   {U'a', 0, U"", false},     {U'-', 0, U"", true},  {U'-', 1, U"1", false},
        {U'-', 0, U"-1", false}, {U'3', 0, U"-1", false},   {U'3', 1, U"-1", true}, {U' ', 0, U"", false},
        {U'٣', 0, U"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(field.Accepts(c.ch, c.pos, c.current), c.ok) << static_cast<int>(c.ch);
}

TEST_F(InputTest, AButtonTintsItsGraphicWhilePressedAndWhenDisabled) {
    int clicks = 0;
    Button* b = MakeButton("B", canvas->node(), {0, 0}, {100, 100}, &clicks);
    auto* image = b->GetComponent<Image>();
    // The tint is brought up to date while a frame runs, so every change of state below is
    // followed by one before the colour is read.
    App::RunFrames(1);
    EXPECT_EQ(image->tint, b->normalColor);
    Input::InjectTouch(TouchPhase::Began, Screen({0, 0}), 0);
    App::RunFrames(1);
    EXPECT_EQ(image->tint, b->pressedColor);
    Input::InjectTouch(TouchPhase::Ended, Screen({0, 0}), 0);
    App::RunFrames(1);
    EXPECT_EQ(image->tint, b->normalColor);
    b->SetInteractable(false);
    App::RunFrames(1);
    EXPECT_EQ(image->tint, b->disabledColor);
}

TEST_F(InputTest, AToggleFlipsOnClickAndShowsItsCheckMark) {
    RectTransform* rt = MakeRect("Switch", canvas->node(), {0, 0}, {120, 60});
    rt->node()->AddComponent<Image>();
    auto* toggle = rt->node()->AddComponent<Toggle>();
    auto* check = MakeRect("On", rt->node(), {0, 0}, {100, 50})->node()->AddComponent<Image>();
    // The check mark lies over the toggle's own image and must not catch the tap.
    check->raycastTarget = false;
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](const bool& on) { seen.push_back(on); });
    App::RunFrames(1);
    EXPECT_TRUE(toggle->isOn());
    Tap(Screen({0, 0}));
    EXPECT_FALSE(toggle->isOn());
    // Switching off disables the image component and leaves its node alone.
    EXPECT_FALSE(check->IsEnabled());
    Tap(Screen({0, 0}));
    EXPECT_TRUE(check->IsEnabled());
    toggle->SetIsOnWithoutNotify(false);
    // The two taps are recorded; the silent change just above adds no third entry.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST_F(InputTest, AFlungScrollViewAsksForFramesUntilItStops) {
    RectTransform* view = MakeRect("View", canvas->node(), {0, 0}, {600, 400});
    view->node()->AddComponent<Image>();
    auto* scroll = view->node()->AddComponent<ScrollRect>();
    RectTransform* content = MakeRect("Content", view->node(), {0, 0}, {3000, 400});
    // Inertia keeps its default here, unlike in the drag test above, because the glide after
    // release is what is being tested.
    scroll->content = content;
    App::RunFrames(1);
    EXPECT_EQ(App::SecondsUntilDue(), std::numeric_limits<double>::infinity());
    Input::InjectTouch(TouchPhase::Began, Screen({0, 0}), 0);
    App::RunFrames(1);
    // The finger moves 40 pixels to the left in each frame, which gives the view a leftward speed
    // to keep on release.
    for (int i = 1; i <= 5; ++i) {
        Input::InjectTouch(TouchPhase::Moved, Screen({-40.f * i, 0}), 0);
        App::RunFrames(1);
    }
    Input::InjectTouch(TouchPhase::Ended, Screen({-200, 0}), 0);
    App::RunFrames(1);
    EXPECT_FALSE(scroll->IsDragging());
    EXPECT_LT(scroll->velocity().x, -100);
    // Zero means the next frame is wanted at once; without it an idle app would freeze the glide
    // halfway.
    EXPECT_EQ(App::SecondsUntilDue(), 0);
    float x = content->anchoredPosition.x;
    App::RunFrames(1);
    EXPECT_LT(content->anchoredPosition.x, x);   // gliding on
    App::RunSeconds(10);
    // The speed has to reach exactly zero and not just become small, or the view would go on
    // asking for frames and the app would never be idle again.
    EXPECT_EQ(scroll->velocity(), (Vec2{}));
    EXPECT_EQ(App::SecondsUntilDue(), std::numeric_limits<double>::infinity());
}
