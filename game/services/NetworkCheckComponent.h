#pragma once
// The notice shown when the device has no network. It closes itself as soon as any network is
// reachable again.
//
//   NetworkCheckComponent::CreateAndPop();
#include "game/frame/PopupDialog.h"

class TypeInfo;

class NetworkCheckComponent : public PopupDialog<NetworkCheckComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/NetworkView";

    static void Reflect(TypeInfo& t);

    // Its close button, if the view has one.
    void CloseClicked();

protected:
    void Update() override;
    // Reachability is polled a few times a second, not every frame.
    double SecondsUntilDue() const override { return kPollSeconds; }
    static constexpr double kPollSeconds = 0.25;
};
