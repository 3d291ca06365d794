#pragma once
// The testers' level picker ("Prefabs/DebugView"), opened by the start screen's settings button in
// a debug build: steps the player's level by 1 or 30, plays the level shown, and opens the server
// panel and the settings.
#include "engine/render/Text.h"
#include "game/frame/PopupDialog.h"

class TypeInfo;

class MireloDebugComponent : public PopupDialog<MireloDebugComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/DebugView";
    static void Reflect(TypeInfo& t);

    int level = 1;
    Ref<Text> lblLevel;

    void OnAddLevel() { StepLevel(1); }
    void OnAdd30Level() { StepLevel(30); }
    void OnSubLevel() { StepLevel(-1); }
    void OnSub30Level() { StepLevel(-30); }
    void ConfirmClicked();
    void HttpClicked();
    // The settings the button would open in a player's build.
    void SettingsClicked();
    void CloseClicked();

protected:
    void Awake() override;

private:
    // Below level 1 the panel shows 1 and the record keeps its level; past the table's last
    // level it stops there.
    void StepLevel(int delta);
    void Refresh();
};
