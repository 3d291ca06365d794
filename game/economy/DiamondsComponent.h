#pragma once
// The diamond counter placed in the screens' views: shows the balance and counts up or down to
// the new one on every "UpdateDiamonds" (0.3 s for a change below 4, spends included; 0.4 s
// below 10; 0.8 s otherwise). A tap opens the shop on its diamonds page.
#include "engine/core/Component.h"
#include "engine/render/Text.h"
#include "game/frame/NumberAnimation.h"
#include "game/frame/TTEvent.h"

class TypeInfo;

class DiamondsComponent : public Component {
public:
    static void Reflect(TypeInfo& t);

    Ref<Text> lblDiamond;
    Ref<NumberAnimation> numberAnim;   // added to the label's node at set-up

    // Seconds the counter takes for a change of `delta`.
    static float DurationFor(int delta);

    void OnUpdateDiamonds(const TTEvent& e);
    void OnDiamondsClicked();

protected:
    // Set up before the first frame, so managers started by the same scene are ready.
    void Start() override;
    void OnDestroy() override;
};
