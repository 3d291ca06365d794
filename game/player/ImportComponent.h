#pragma once
// The in-app promotion icon: another game of the registry, a new one every 3 seconds; a press
// switches to that game. Hidden unless the registry has the promotion switched on and has a game
// to promote.
#include "engine/render/Image.h"
#include "game/player/PromCfg.h"

#include <optional>

class TypeInfo;

class ImportComponent : public Component {
public:
    static void Reflect(TypeInfo& t);
    static constexpr float kChangeSeconds = 3;

    float deltaTime = 0;        // seconds shown
    float lastChangeTime = 0;   // when the icon last changed
    Ref<Image> icon;
    std::optional<PromCfg> currentCfg;
    bool stopped = false;
    AppName excluded = AppName_Mirelo;   // never promotes the game that is running

    void Stop() { stopped = true; }
    void ClickIcon();

protected:
    void Start() override;
    void Update() override;
    double SecondsUntilDue() const override;

private:
    void PickIcon();
};
