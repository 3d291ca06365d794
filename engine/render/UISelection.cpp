#include "engine/render/UISelection.h"

#include "engine/render/PointerHandlers.h"

namespace {
Ref<Component>& Selected() {
    static Ref<Component> selected;
    return selected;
}
}  // namespace

Component* UISelection::Current() { return Selected().Get(); }

void UISelection::Set(Component* selected) {
    Component* old = Selected().Get();
    if (old == selected) return;
    Selected() = selected;
    if (auto* h = dynamic_cast<ISelectHandler*>(old)) h->OnDeselect();
    // The old one's handler may have moved the focus on; only a still-current selection is told.
    if (Selected().Get() == selected)
        if (auto* h = dynamic_cast<ISelectHandler*>(selected)) h->OnSelect();
}
