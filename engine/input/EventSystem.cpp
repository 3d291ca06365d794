/*
 * Turns the touches that Input publishes each frame into calls on UI handler components. Began
 * creates a record per finger holding the pressed node, the drag candidate and the event data;
 * Moved updates it, and Ended or Canceled removes it. Handlers are found by walking up from the
 * raycast hit, so a child graphic can stand in for the widget above it. Touches are handled before
 * text and keys, so a touch that changes the selection also decides who receives this frame's
 * typing.
 */
#include "engine/input/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/render/Graphic.h"
#include "engine/render/PointerHandlers.h"
#include "engine/render/UIRaycaster.h"
#include "engine/render/UISelection.h"

#include <map>
#include <vector>

namespace {
// The nodes are held as Refs and resolved at each use, because a press can last many frames; a
// null result means nobody is left to notify.
struct Pointer {
    PointerEventData data;
    Ref<Node> press;
    Ref<Node> drag;
    bool dragging = false;
    bool eligibleForClick = false;
};

std::map<int, Pointer>& Pointers() {
    static std::map<int, Pointer> pointers;
    return pointers;
}

// The nearest node from `n` upwards with a component implementing H.
template <class H>
Node* HandlerNode(Node* n) {
    for (; n; n = n->Parent())
        for (auto& c : n->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return n;
    return nullptr;
}

// Sends to every enabled component of `n` implementing H (over a snapshot: handlers may change the node).
template <class H, class F>
void Send(Node* n, F&& call) {
    if (!n) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : n->Components())
        if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
    // Each target is resolved and checked again right before its call, since an earlier handler
    // may have removed or disabled it.
    for (auto& r : targets)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) call(*dynamic_cast<H*>(c));
}

Node* HitNode(Vec2 p) {
    Graphic* g = UIRaycaster::RaycastTop(p);
    return g ? g->node() : nullptr;
}

void Press(int fingerId, const Touch& t) {
    Pointer& p = Pointers()[fingerId];
    // A second Began for the same finger starts from a clean record, so no drag or click state
    // leaks over from the earlier press.
    p = Pointer{};
    p.data.fingerId = fingerId;
    p.data.position = p.data.pressPosition = t.position;
    Node* hit = HitNode(t.position);
    Node* press = HandlerNode<IPointerDownHandler>(hit);
    // A widget that only handles clicks still becomes the press target, otherwise Release would
    // have nothing to compare the release point with.
    if (!press) press = HandlerNode<IPointerClickHandler>(hit);
    p.press = press;
    p.drag = HandlerNode<IBeginDragHandler>(hit);
    if (!p.drag) p.drag = HandlerNode<IDragHandler>(hit);
    p.eligibleForClick = true;
    // A press anywhere but on an input field ends the edit of the focused one; a field takes the
    // focus itself when it is clicked.
    Node* select = HandlerNode<ISelectHandler>(hit);
    if (!select || select != press) UISelection::Clear();
    if (press) {
        for (auto& c : press->Components())
            if (dynamic_cast<IPointerDownHandler*>(c.get())) { p.data.pressTarget = c.get(); break; }
        Send<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(p.data); });
    }
}

void Move(int fingerId, const Touch& t) {
    auto it = Pointers().find(fingerId);
    if (it == Pointers().end()) return;
    Pointer& p = it->second;
    // The delta must be taken before the position is overwritten; it is the step since the last
    // event, not since the press.
    p.data.delta = t.position - p.data.position;
    p.data.position = t.position;
    Node* drag = p.drag.Get();
    if (!drag) return;
    // The distance is measured from the press point, so a slow drag adds up over frames. With the
    // threshold at 10, a press at (100, 100) becomes a drag at (106, 108), exactly 10 away.
    if (!p.dragging && Vec2::Distance(t.position, p.data.pressPosition) >= EventSystem::pixelDragThreshold) {
        p.dragging = p.data.dragging = true;
        // A drag that something else takes over is no press of the widget under it any more.
        if (p.press.Get() != drag) {
            Send<IPointerUpHandler>(p.press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
            p.press.Reset();
            p.eligibleForClick = false;
        }
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(p.data); });
    }
    // The frame that begins a drag also sends its first OnDrag. The node is resolved again because
    // OnBeginDrag may have destroyed it.
    if (p.dragging) Send<IDragHandler>(p.drag.Get(), [&](IDragHandler& h) { h.OnDrag(p.data); });
}

void Release(int fingerId, const Touch& t, bool canceled) {
    auto it = Pointers().find(fingerId);
    if (it == Pointers().end()) return;
    // The record is copied and erased before any handler runs, so a handler that clears the
    // pointers cannot invalidate the data used below.
    Pointer p = it->second;
    Pointers().erase(it);
    p.data.delta = t.position - p.data.position;
    p.data.position = t.position;
    Node* press = p.press.Get();
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(p.data); });
    if (!canceled && p.eligibleForClick && press) {
        // A click needs the nearest click handler under the release point to be the pressed node
        // itself; sliding off the widget before lifting gives only OnPointerUp.
        Node* under = HandlerNode<IPointerClickHandler>(HitNode(t.position));
        if (under == press) {
            Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(p.data); });
        }
    }
    // A started drag gets its end even when the touch is canceled, and always after the up and
    // click calls.
    if (p.dragging) Send<IEndDragHandler>(p.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(p.data); });
}
}  // namespace

void EventSystem::Process() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        switch (t.phase) {
            case TouchPhase::Began: Press(t.fingerId, t); break;
            case TouchPhase::Moved: Move(t.fingerId, t); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: Release(t.fingerId, t, false); break;
            case TouchPhase::Canceled: Release(t.fingerId, t, true); break;
        }
    }
    auto* selected = dynamic_cast<ISelectHandler*>(UISelection::Current());
    if (!selected) return;
    if (!Input::inputString().empty()) selected->OnTextInput(Input::inputString());
    // Keys are delivered in this fixed order after the text, not in the order they were pressed.
    for (KeyCode k : {KeyCode::Backspace, KeyCode::Delete, KeyCode::Left, KeyCode::Right, KeyCode::Home, KeyCode::End,
                      KeyCode::Return, KeyCode::Escape}) {
        if (!Input::GetKeyDown(k)) continue;
        // A key may end the edit and drop the selection.
        auto* still = dynamic_cast<ISelectHandler*>(UISelection::Current());
        if (still) still->OnKeyDown(k);
    }
}

bool EventSystem::IsPointerOverUIAt(Vec2 screen) { return UIRaycaster::RaycastTop(screen) != nullptr; }

bool EventSystem::IsPointerOverUI(int fingerId) {
    // A positive id without a touch is over nothing, while finger 0 without a touch and negative
    // ids fall back to the mouse position.
    if (fingerId >= 0)
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).fingerId == fingerId) return IsPointerOverUIAt(Input::GetTouch(i).position);
    if (fingerId > 0) return false;
    return IsPointerOverUIAt(Input::mousePosition().xy());
}

Component* EventSystem::currentSelected() { return UISelection::Current(); }
void EventSystem::SetSelected(Component* selected) { UISelection::Set(selected); }

// Presses and drags in progress are dropped without an up or end-drag call.
void EventSystem::Reset() {
    Pointers().clear();
    UISelection::Clear();
}
