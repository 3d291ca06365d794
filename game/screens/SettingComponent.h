#pragma once
// The settings dialog ("Prefabs/SettingView", the one view loaded without the game prefix): the
// sound, music and vibration switches, the version, and a feedback e-mail to the support address.
#include "engine/render/Text.h"
#include "game/frame/PopupDialog.h"

#include <string>

class TypeInfo;

class SettingComponent : public PopupDialog<SettingComponent> {
public:
    static constexpr const char* kViewPath = "Prefabs/SettingView";
    static constexpr bool kIgnoreProject = true;
    static void Reflect(TypeInfo& t);

    Ref<Node> ndAudioOn, ndAudioOff;
    Ref<Node> ndVibrateOn, ndVibrateOff;
    Ref<Node> ndMusicOn, ndMusicOff;
    Ref<Node> ndDayOn, ndDayOff;     // not used
    Ref<Text> lblVersion;
    Ref<Node> ndBindFB, ndBindedFB;  // not used
    Ref<Text> lblName, lblUid;       // not used

    static SettingComponent* CreateAndPop();
    void InitWith();

    void AudioClicked();
    void MusicClicked();
    void VibrateClicked();
    void ContactClicked();
    void CloseClicked();

    // The feedback mail's title and body.
    static std::string FeedbackTitle();
    static std::string FeedbackBody();

private:
    void RefreshSwitches();
};
