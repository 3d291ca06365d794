/*
 * Runs the settings dialog. CreateAndPop fills the view through InitWith; each switch handler then
 * flips a setting held by AudioPlayer and redraws the switches from there, so the dialog keeps no
 * copy that could differ. The contact button gathers version and device details into a mail for
 * ShareManager, or shows a notice when there is no address to send to.
 */
#include "game/screens/SettingComponent.h"

#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Localization.h"
#include "engine/resources/Reflection.h"
#include "game/config/AppConstant.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Utils.h"
#include "game/screens/NoticeComponent.h"
#include "game/services/ShareManager.h"

namespace {
// Shows `on` and hides `off` when the switch is on, and the reverse.
void ShowSwitch(bool isOn, const Ref<Node>& on, const Ref<Node>& off) {
    // Each node is checked separately, so a view that has only one of the pair still shows or
    // hides it.
    if (Node* n = on.Get()) n->SetActive(isOn);
    if (Node* n = off.Get()) n->SetActive(!isOn);
}
}  // namespace

void SettingComponent::Reflect(TypeInfo& t) {
    t.Field("ndAudioOn", &SettingComponent::ndAudioOn)
        .Field("ndAudioOff", &SettingComponent::ndAudioOff)
        .Field("ndVibrateOn", &SettingComponent::ndVibrateOn)
        .Field("ndVibrateOff", &SettingComponent::ndVibrateOff)
        .Field("ndMusicOn", &SettingComponent::ndMusicOn)
        .Field("ndMusicOff", &SettingComponent::ndMusicOff)
        .Field("ndDayOn", &SettingComponent::ndDayOn)
        .Field("ndDayOff", &SettingComponent::ndDayOff)
        .Field("lblVersion", &SettingComponent::lblVersion)
        .Field("ndBindFB", &SettingComponent::ndBindFB)
        .Field("ndBindedFB", &SettingComponent::ndBindedFB)
        .Field("lblName", &SettingComponent::lblName)
        .Field("lblUid", &SettingComponent::lblUid)
        .Handler("AudioClicked", &SettingComponent::AudioClicked)
        .Handler("MusicClicked", &SettingComponent::MusicClicked)
        .Handler("VibrateClicked", &SettingComponent::VibrateClicked)
        .Handler("ContactClicked", &SettingComponent::ContactClicked)
        .Handler("CloseClicked", &SettingComponent::CloseClicked);
}

SettingComponent* SettingComponent::CreateAndPop() {
    // The setup is passed as a function because there is no dialog to fill until Pop has made one.
    return Pop([](SettingComponent& dlg) { dlg.InitWith(); });
}

void SettingComponent::InitWith() {
    RefreshSwitches();
    // A version of 1.2.0 reads "v1.2.0".
    if (Text* t = lblVersion.Get()) t->text = "v" + Utils::GetVersion();
}

void SettingComponent::RefreshSwitches() {
    // Reads the settings back instead of trusting the click, so the switches show what AudioPlayer
    // really holds.
    ShowSwitch(AudioPlayer::IsEffectOn(), ndAudioOn, ndAudioOff);
    ShowSwitch(AudioPlayer::IsMusicOn(), ndMusicOn, ndMusicOff);
    ShowSwitch(AudioPlayer::IsVibrateOn(), ndVibrateOn, ndVibrateOff);
}

void SettingComponent::AudioClicked() {
    // The click sounds before the change: switching effects off still clicks, on stays silent.
    AudioPlayer::Instance()->PlayEffectByKey("button");
    AudioPlayer::SetEffectOn(!AudioPlayer::IsEffectOn());
    RefreshSwitches();
}

void SettingComponent::MusicClicked() {
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->PlayEffectByKey("button");
    // Has to come before the tracks are resumed or paused, because the test below reads the new
    // value.
    AudioPlayer::SetMusicOn(!AudioPlayer::IsMusicOn());
    // Only paused tracks come back; music never started waits for the next screen to ask.
    if (AudioPlayer::IsMusicOn()) audio->ResumeMusics();
    else audio->PauseMusics();
    RefreshSwitches();
}

void SettingComponent::VibrateClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    AudioPlayer::SetVibrateOn(!AudioPlayer::IsVibrateOn());
    RefreshSwitches();
}

std::string SettingComponent::FeedbackTitle() {
    return Localization::Translate("app_name") + " " + Localization::Translate("feed_back_title");
}

std::string SettingComponent::FeedbackBody() {
    // The fixed text is not translated, so the labels read the same whatever language the player
    // uses; only the values differ.
    std::string body = "My problem/suggestion is:";
    // Ten line breaks leave the player room to write above the details.
    body += std::string(10, '\n');
    body += "Please don't delete the important info below!\n";
    // Each detail takes one line of the form name=value, such as "Version=1.2.0".
    body += "Version=" + Utils::GetVersion() + "\n";
    body += "Language=" + DeviceInfo::LanguageName() + "\n";
    body += "Region=" + DeviceInfo::Region() + "\n";
    body += "Model=" + DeviceInfo::Model() + "\n";
    return body;
}

void SettingComponent::ContactClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // Only the presence of '@' is tested, not the form of the address; a string without one counts
    // as no address.
    const std::string address = AppConstant::FeedBackEmail();
    // A build without a support address says how to reach support instead of doing nothing.
    if (address.find('@') == std::string::npos) {
        NoticeComponent::CreateAndPopYes(Localization::Translate("contact_no_address"), nullptr);
        return;
    }
    ShareManager::Instance()->SendEmail(address, FeedbackTitle(), FeedbackBody());
}

void SettingComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}
