#pragma once
// An on/off switch: a click flips isOn, shows or hides `graphic` (the check mark) and tells the
// listeners. A toggle in a group turns the group's others off.
#include "engine/render/Selectable.h"
#include "engine/render/UIValueEvent.h"

class Toggle : public Selectable, public IPointerClickHandler {
public:
    static void Reflect(TypeInfo& t);

    Ref<Graphic> graphic;
    UIValueEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);                    // tells the listeners when it changes
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(PointerEventData& e) override;

protected:
    void Start() override;

private:
    bool isOn_ = true;
};
