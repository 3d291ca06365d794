/*
 * Drives the dialog stack and the single tinted layer that lies under its top dialog. A test pops
 * views either through their own class, which also sets up the controller, or by handing a created
 * node to the manager with parameters, and then checks the canvas order, the layer's colour and
 * the events sent. Closing destroys the dialog at once, moves the layer below the new top, and
 * removes the layer with the last dialog. The later tests cover the loading view, which uses the
 * same stack, and the back control.
 */
#include "engine/core/TweenManager.h"
#include "engine/render/Image.h"
#include "engine/resources/Reflection.h"
#include "game/config/AppConstant.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/BackComponent.h"
#include "game/frame/DialogManager.h"
#include "game/frame/LoadingComponent.h"
#include "game/frame/PopupDialog.h"
#include "game/frame/TTEventDispatcher.h"
#include "tests/game/frame/FrameFixture.h"

#include <string>
#include <vector>

namespace {

// A dialog of the test views, following the shared convention.
class TestDialogComponent : public PopupDialog<TestDialogComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/TestDialog";
    // Tells apart dialogs made from the same view, and shows that the setup callable reached the
    // new controller.
    std::string label;
    static TestDialogComponent* CreateAndPop(const std::string& label) {
        return Pop([&](TestDialogComponent& dlg) { dlg.label = label; });
    }
};

// The same view without the pop-in.
class TestQuietDialog : public PopupDialog<TestQuietDialog> {
public:
    static constexpr const char* kViewPath = "Prefabs/TestQuietDialog";
    // Read when the class pops itself, not by the manager: a node from Create() handed to Popup
    // without parameters still animates, which the parameter table below relies on.
    static constexpr bool kWithoutAnim = true;
};

// A view whose root has no controller.
class NoControllerDialog : public PopupDialog<NoControllerDialog> {
public:
    static constexpr const char* kViewPath = "Prefabs/NoController";
};

// Records the dialog events with the stack as each listener saw it.
class EventProbe : public Component {
public:
    std::vector<std::string> events;
    // Runs parallel to events: entry i is the stack size when event i arrived, which shows whether
    // the event came before or after the stack changed.
    std::vector<size_t> stackSizes;
    void OnPoped(const TTEvent&) { Record("poped"); }
    void OnClosed(const TTEvent&) { Record("closed"); }

private:
    void Record(const std::string& what) {
        events.push_back(what);
        stackSizes.push_back(DialogManager::Instance()->dialogStack.size());
    }
};

using Strings = std::vector<std::string>;

// Compares exactly, with no tolerance, since the layer is expected to carry the manager's own
// colour constants unchanged.
bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class DialogTest : public FrameTest {
protected:
    // The views come from the test data folder, so these tests do not depend on how the shipped
    // dialogs look.
    std::string ResourceDir() const override { return std::string(MIRELO_TEST_DATA_DIR) + "/frame"; }

    void SetUp() override {
        FrameTest::SetUp();
        // The controllers are registered before any test creates a view, as a view without its
        // controller does not pop.
        Reflection::Register<TestDialogComponent>("TestDialogComponent");
        Reflection::Register<TestQuietDialog>("TestQuietDialog");
        // The probe sits on a node of its own, so closing a dialog does not take the listener with
        // it.
        probe = Node::Create("Probe")->AddComponent<EventProbe>();
        TTEventDispatcher::Instance()->AddEventListener(AppConstant::DialogPoped, probe, &EventProbe::OnPoped);
        TTEventDispatcher::Instance()->AddEventListener(AppConstant::DialogClosed, probe, &EventProbe::OnClosed);
    }

    static DialogManager* DM() { return DialogManager::Instance(); }
    static Node* Pop(const std::string& label) {
        TestDialogComponent* dlg = TestDialogComponent::CreateAndPop(label);
        // Null when the view could not be popped, so a caller can assert on the node.
        return dlg ? dlg->node() : nullptr;
    }
    static Node* Layer() { return DM()->overLay.Get(); }
    static Color LayerColor() { return Layer()->GetComponent<Image>()->color; }
    // The layer is the canvas child right below the top dialog, which is the last child.
    static void ExpectLayerUnder(Node* top) {
        ASSERT_NE(Layer(), nullptr);
        Node* canvas = CanvasNode();
        ASSERT_EQ(top->Parent(), canvas);
        ASSERT_EQ(Layer()->Parent(), canvas);
        EXPECT_EQ(top->GetSiblingIndex(), canvas->ChildCount() - 1);
        // With A and then B popped, the canvas ends with A, the layer, B: the layer covers A and
        // leaves B clear.
        EXPECT_EQ(Layer()->GetSiblingIndex(), top->GetSiblingIndex() - 1);
    }
    static int LayerCount() {
        int n = 0;
        // Counts by name among the canvas children, because the manager's one reference would not
        // reveal a second layer left behind. Each comparison adds 0 or 1.
        for (Node* child : CanvasNode()->Children()) n += child->name == "OverLay";
        return n;
    }

    // Owned by its node in the current scene, so it must not be used after a test changes the
    // scene.
    EventProbe* probe = nullptr;
};

TEST_F(DialogTest, PoppedDialogsStackOnTheCanvasWithOneLayerUnderTheTop) {
    Node* a = Pop("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetComponent<TestDialogComponent>()->label, "A");
    ExpectLayerUnder(a);
    Node* b = Pop("B");
    ExpectLayerUnder(b);
    EXPECT_EQ(LayerCount(), 1);
    EXPECT_TRUE(SameColor(LayerColor(), DialogManager::layerNormalColor));
    EXPECT_EQ(DM()->dialogStack.size(), 2u);
    EXPECT_TRUE(DM()->IsTopestDialog(b));
    EXPECT_FALSE(DM()->IsTopestDialog(a));
    EXPECT_EQ(probe->events, (Strings{"poped", "poped"}));
    EXPECT_EQ(probe->stackSizes, (std::vector<size_t>{1, 2}));   // sent once on the stack

    // The view's own rectangle is replaced: the dialog and the layer fill the canvas.
    for (Node* n : {b, Layer()}) {
        auto* rect = n->GetComponent<RectTransform>();
        // Anchors at opposite corners with no extra size or offset make the rectangle equal to its
        // parent's, whatever the canvas size.
        EXPECT_EQ(rect->anchorMin, (Vec2{0, 0}));
        EXPECT_EQ(rect->anchorMax, (Vec2{1, 1}));
        EXPECT_EQ(rect->sizeDelta, (Vec2{0, 0}));
        EXPECT_EQ(rect->anchoredPosition, (Vec2{0, 0}));
    }
    Image* layerImage = Layer()->GetComponent<Image>();
    ASSERT_NE(layerImage->sprite, nullptr);
    EXPECT_EQ(layerImage->sprite->Key(), "UI#white");
    EXPECT_EQ(layerImage->type, ImageType::Sliced);
}

TEST_F(DialogTest, ClosingANonTopDialogKeepsTheLayerUnderTheTop) {
    Node* a = Pop("A");
    Node* b = Pop("B");
    Node* c = Pop("C");
    Node* d = TestQuietDialog::Create()->node();
    // Popped through the manager to pass a colour; this recolours the layer the first three
    // dialogs already share.
    DM()->Popup(d, {{"darkColor", "true"}});
    Node* layer = Layer();
    // A Ref, so that the test can see the node die without touching freed memory.
    Ref<Node> closed = a;

    DM()->Close(a);
    EXPECT_FALSE(closed) << "destroyed at once, not at the end of the frame";
    EXPECT_EQ(probe->events.back(), "closed");
    // Four pops and one close.
    EXPECT_EQ(probe->events.size(), 5u);
    EXPECT_EQ(DM()->dialogStack.size(), 3u);
    EXPECT_EQ(Layer(), layer) << "the layer stays";
    ExpectLayerUnder(d);

    DM()->Close(d);
    EXPECT_EQ(Layer(), layer);
    ExpectLayerUnder(c);
    // Closing only moves the layer. C was popped over the normal colour, yet the dark tint chosen
    // for D stays.
    EXPECT_TRUE(SameColor(LayerColor(), DialogManager::layerDarkColor)) << "a recoloured layer keeps its colour";

    // B lies in the middle of the stack, so the top does not change and the layer must end up
    // where it was.
    DM()->Close(b);
    ExpectLayerUnder(c);
    EXPECT_EQ(LayerCount(), 1);
}

TEST_F(DialogTest, ClosingTheLastDialogDestroysTheLayerAndTheNextGetsAFreshBlackOne) {
    Node* a = Pop("A");
    DM()->Popup(TestQuietDialog::Create()->node(), {{"blueColor", "true"}});
    EXPECT_TRUE(SameColor(LayerColor(), DialogManager::layerBlueColor));
    // Taken while the layer is alive, to tell its destruction apart from the manager merely
    // dropping its own reference.
    Ref<Node> oldLayer = Layer();

    DM()->Close(DM()->TopDialog());
    DM()->Close(a);
    EXPECT_FALSE(DM()->HasDialog());
    EXPECT_FALSE(oldLayer);
    EXPECT_FALSE(DM()->overLay);
    EXPECT_EQ(LayerCount(), 0);

    Node* b = Pop("B");
    ExpectLayerUnder(b);
    // The blue of the destroyed layer is not carried over to the new one.
    EXPECT_TRUE(SameColor(LayerColor(), DialogManager::layerNormalColor));
    EXPECT_FLOAT_EQ(LayerColor().a, 0.8f);
}

TEST_F(DialogTest, PopupParametersChooseTheLayerColourAndTheAnimation) {
    // A key counts by being present, not by its value: an empty "blueColor" still gives blue. Any
    // of the three known keys turns the animation off, an unknown one changes nothing. Where keys
    // meet, "withoutAnim" comes before "darkColor" and that before "blueColor", so "withoutAnim"
    // with "darkColor" leaves the normal colour.
    struct Case {
        PopupParams param;
        Color layer;
        bool animated;
    } cases[] = {
        {{}, DialogManager::layerNormalColor, true},
        {{{"withoutAnim", "true"}}, DialogManager::layerNormalColor, false},
        {{{"darkColor", "true"}}, DialogManager::layerDarkColor, false},
        {{{"blueColor", ""}}, DialogManager::layerBlueColor, false},
        {{{"darkColor", "1"}, {"blueColor", "1"}}, DialogManager::layerDarkColor, false},
        {{{"withoutAnim", "true"}, {"darkColor", "1"}}, DialogManager::layerNormalColor, false},
        {{{"other", "1"}}, DialogManager::layerNormalColor, true},
    };
    for (const Case& c : cases) {
        std::string keys;
        for (auto& [k, v] : c.param) keys += k + " ";
        SCOPED_TRACE("param: " + keys);
        Node* dlg = TestQuietDialog::Create()->node();
        DM()->Popup(dlg, c.param);
        EXPECT_TRUE(SameColor(LayerColor(), c.layer));
        // No frame has run since the pop, so an animated dialog is still at its starting scale of
        // 0.8 and one without animation is already at 1.
        Vec3 expected = c.animated ? Vec3{0.8f, 0.8f, 1} : Vec3{1, 1, 1};
        EXPECT_EQ(dlg->GetLocalScale(), expected);
        // Destroys the layer as well, so the next case starts with a fresh one and cannot pass or
        // fail on the last case's colour.
        DM()->CloseAll();
    }
}

TEST_F(DialogTest, ThePopInStartsAt08OvershootsAndSettlesAt1After02Seconds) {
    Node* a = Pop("A");
    EXPECT_EQ(a->GetLocalScale(), (Vec3{0.8f, 0.8f, 1}));
    float highest = 0;
    int frames = 0;
    // The margin absorbs rounding in the summed frame times: twelve steps of 1/60 s might add up
    // to just under 0.2 and cost a thirteenth frame.
    while (Time::time < 0.2 - 1e-6) {
        App::RunFrames(1);
        ++frames;
        highest = std::max(highest, a->GetLocalScale().x);
        // Checked again after the frame, because the frame that reaches 0.2 s is the one that must
        // land exactly on 1.
        if (Time::time < 0.2 - 1e-6) {
            EXPECT_NE(a->GetLocalScale(), (Vec3{1, 1, 1})) << "at " << Time::time;
        }
    }
    EXPECT_EQ(frames, 12);
    EXPECT_EQ(a->GetLocalScale(), (Vec3{1, 1, 1}));
    // The peak is sampled once a frame and may miss the curve's true top, hence the tolerance.
    EXPECT_NEAR(highest, 1.05f, 0.01f);
    App::RunFrames(3);
    EXPECT_EQ(a->GetLocalScale(), (Vec3{1, 1, 1}));
}

TEST_F(DialogTest, CloseAllClosesTopFirstWithOneEventEach) {
    Ref<Node> a = Pop("A"), b = Pop("B"), c = Pop("C");
    std::vector<std::string> aliveAtEachClose;
    struct Watch : Component {
        std::function<void()> fn;
        void OnClosed(const TTEvent&) { fn(); }
    };
    auto* watch = Node::Create("Watch")->AddComponent<Watch>();
    // Lists the dialogs still alive when the event arrives. "AB" for the first close shows that C
    // went first and was already destroyed when its event was sent. The function is set before
    // CloseAll, since calling an empty one throws.
    watch->fn = [&] { aliveAtEachClose.push_back(std::string(a ? "A" : "") + (b ? "B" : "") + (c ? "C" : "")); };
    TTEventDispatcher::Instance()->AddEventListener(AppConstant::DialogClosed, watch, &Watch::OnClosed);

    DM()->CloseAll();
    EXPECT_EQ(aliveAtEachClose, (Strings{"AB", "A", ""}));
    EXPECT_EQ(probe->events, (Strings{"poped", "poped", "poped", "closed", "closed", "closed"}));
    EXPECT_FALSE(DM()->HasDialog());
    EXPECT_FALSE(DM()->overLay);

    DM()->CloseAll();   // nothing open: nothing happens
    EXPECT_EQ(probe->events.size(), 6u);
}

TEST_F(DialogTest, ClosingANodeThatIsNotStackedDoesNothing) {
    Node* a = Pop("A");
    // A child of the same canvas, so being there is not enough: the manager closes only what is on
    // its stack.
    Node* stranger = Node::Create("Stranger", CanvasNode());
    DM()->Close(stranger);
    DM()->Close(nullptr);
    EXPECT_NE(Node::FindByName("Canvas/Stranger"), nullptr);
    EXPECT_EQ(probe->events, (Strings{"poped"}));
    EXPECT_TRUE(DM()->IsTopestDialog(a));
    EXPECT_NE(Layer(), nullptr);

    DM()->Close(a);
    DM()->Close(a);   // already closed: the node is gone and no second event is sent
    EXPECT_EQ(probe->events, (Strings{"poped", "closed"}));
}

TEST_F(DialogTest, ADialogClosesItselfBeforeItsCallbackRuns) {
    TestDialogComponent* dlg = TestDialogComponent::CreateAndPop("A");
    // Taken before the close, because the controller goes with its node and cannot be asked
    // afterwards.
    Ref<Node> node = dlg->node();
    bool ran = false;
    dlg->Close([&] {
        ran = true;
        EXPECT_FALSE(node);
        EXPECT_FALSE(DM()->HasDialog());
        EXPECT_EQ(probe->events.back(), "closed");
    });
    // Without this flag a callback that never ran would skip its checks and the test would still
    // pass.
    EXPECT_TRUE(ran);
}

TEST_F(DialogTest, AViewThatIsMissingOrHasNoControllerPopsNothing) {
    EXPECT_EQ(NoControllerDialog::CreateAndPop(), nullptr);
    EXPECT_EQ(Node::FindByName("NoController"), nullptr) << "the half-made view is not left behind";
    // The prefix is shared by the whole program, so it is put back below; the check between does
    // not end the test on failure, so the reset is reached.
    AppConstant::GamePrefix = "Nowhere/";
    EXPECT_EQ(TestDialogComponent::CreateAndPop("A"), nullptr);
    AppConstant::GamePrefix = "Mirelo/";
    EXPECT_FALSE(DM()->HasDialog());
    EXPECT_TRUE(probe->events.empty());
}

TEST_F(DialogTest, DialogsGoneWithTheirSceneLeaveAnEmptyStack) {
    Pop("A");
    Pop("B");
    // The manager outlives the scene while its dialogs do not, so it has to cope with entries
    // whose nodes died without a Close.
    NewScene("Next");   // a scene change without CloseAll
    EXPECT_FALSE(DM()->HasDialog());
    EXPECT_FALSE(DM()->overLay);
    Node* c = Pop("C");
    ExpectLayerUnder(c);
    // One entry and not three: the two dead dialogs no longer count.
    EXPECT_EQ(DM()->dialogStack.size(), 1u);
}

// The loading view of the shipped resources.
class LoadingTest : public FrameTest {};

TEST_F(LoadingTest, ShowLoadingHoldsOneViewAndHideLoadingClosesIt) {
    Utils::HideLoading();   // none shown: nothing happens
    EXPECT_FALSE(DialogManager::Instance()->HasDialog());

    Utils::ShowLoading();
    // The second request finds a view already showing and adds none, so a single hide is enough
    // however often loading was asked for.
    Utils::ShowLoading();
    DialogManager* dm = DialogManager::Instance();
    ASSERT_EQ(dm->dialogStack.size(), 1u);
    Node* view = dm->TopDialog();
    EXPECT_NE(view->GetComponent<Mirelo::LoadingComponent>(), nullptr);
    EXPECT_EQ(Utils::Instance()->loading.Get(), view);
    EXPECT_EQ(view->GetLocalScale(), (Vec3{1, 1, 1})) << "the loading view pops without the animation";

    Utils::HideLoading();
    EXPECT_FALSE(dm->HasDialog());
    EXPECT_FALSE(Utils::Instance()->loading);
    // Works again because hiding also cleared the stored reference; a stale one would look like a
    // view still showing.
    Utils::ShowLoading();
    EXPECT_EQ(dm->dialogStack.size(), 1u);
}

TEST_F(LoadingTest, TheBackControlPlaysItsSoundRestoresTimeAndLeavesForTheGameSelection) {
    std::string loaded;
    SceneManager::SetLoader([&](const std::string& name, Scene&, std::string&) { return loaded = name, true; },
                            [](const std::string&, std::vector<std::unique_ptr<Node>>&, std::string&) { return true; });
    auto* back = Node::Create("Back", CanvasNode())->AddComponent<BackComponent>();
    // As in a paused game; the control must set the scale back, or the next scene would start
    // frozen.
    Time::timeScale = 0;
    back->OnBackClicked();
    EXPECT_EQ(Time::timeScale, 1.f);
    EXPECT_TRUE(AudioPlayer::Instance()->IsPlayingEffect("button"));
    // The scene change is looked for after a frame, while the time scale and the sound are checked
    // straight after the click.
    App::RunFrames(1);
    EXPECT_EQ(loaded, "SelectScene");
}

}  // namespace
