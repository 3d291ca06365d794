#pragma once
// A development scene's helper ("EconomyShowcase"): starts the data layer and opens one of the
// economy's views so it can be looked at on its own (`mirelo --scene EconomyShowcase`).
// `view`: "reward" (the reward dialog with 50 diamonds), "item" (a hint reward), "spin" (the lucky
// spin stopping on 7).
#include "engine/core/Component.h"

#include <string>

class TypeInfo;

class EconomyShowcase : public Component {
public:
    static void Reflect(TypeInfo& t);

    std::string view = "reward";

protected:
    // The data layer starts first, so the scene's counters show the balance.
    void Awake() override;
    void Start() override;
};
