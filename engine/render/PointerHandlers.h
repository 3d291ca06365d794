#pragma once
// Pointer and keyboard events that the event system (input module) sends to UI components.
// A press goes to the nearest node, from the raycast hit upwards, with a component implementing
// the handler; every such component on that node receives it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>

struct PointerEventData {
    int fingerId = 0;
    Vec2 position;          // window pixels, y down
    Vec2 delta;             // since the last event
    Vec2 pressPosition;
    bool dragging = false;
    Ref<Component> pressTarget;   // the component that took the press
};

class IPointerDownHandler { public: virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(PointerEventData& e) = 0; };
class IPointerUpHandler { public: virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(PointerEventData& e) = 0; };
class IPointerClickHandler { public: virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(PointerEventData& e) = 0; };
class IBeginDragHandler { public: virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(PointerEventData& e) = 0; };
class IDragHandler { public: virtual ~IDragHandler() = default; virtual void OnDrag(PointerEventData& e) = 0; };
class IEndDragHandler { public: virtual ~IEndDragHandler() = default; virtual void OnEndDrag(PointerEventData& e) = 0; };

enum class KeyCode;
// Keyboard focus (input fields): selected by a click, deselected by a click elsewhere.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnKeyDown(KeyCode key) = 0;
};
