// The settings dialog: the three switches (kept across a restart), music paused and resumed, the
// version, and the feedback mail; and the rating dialog.
#include "engine/platform/Localization.h"
#include "game/config/AppConstant.h"
#include "game/frame/AudioPlayer.h"
#include "game/screens/MireloRateComponent.h"
#include "game/screens/NoticeComponent.h"
#include "game/screens/SettingComponent.h"
#include "tests/game/screens/ScreensFixture.h"

#include <functional>

using SettingsTest = ScreensTest;

namespace {
// Describes one switch through pointers, so a single test body can drive them all. The click and
// the two nodes are pointers to members, because they are applied to whichever dialog is open and
// the test opens a new one after the restart. The state is read through a plain function pointer,
// since it belongs to AudioPlayer and needs no dialog.
struct Switch {
    const char* name;
    void (SettingComponent::*click)();
    bool (*isOn)();
    Ref<Node> SettingComponent::*on;
    Ref<Node> SettingComponent::*off;
};
const Switch kSwitches[] = {
    {"sound", &SettingComponent::AudioClicked, &AudioPlayer::IsEffectOn, &SettingComponent::ndAudioOn,
     &SettingComponent::ndAudioOff},
    {"music", &SettingComponent::MusicClicked, &AudioPlayer::IsMusicOn, &SettingComponent::ndMusicOn,
     &SettingComponent::ndMusicOff},
    {"vibration", &SettingComponent::VibrateClicked, &AudioPlayer::IsVibrateOn, &SettingComponent::ndVibrateOn,
     &SettingComponent::ndVibrateOff},
};
}  // namespace

// Each pass turns its switch off, restarts the game, and turns it on again, so the shared data
// folder is left with that switch on as it was found.
TEST_F(SettingsTest, EachSwitchFlipsShowsItsStateAndIsKeptAcrossARestart) {
    for (const Switch& s : kSwitches) {
        SCOPED_TRACE(s.name);
        auto* dlg = SettingComponent::CreateAndPop();
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(s.isOn()) << "every switch starts on";
        EXPECT_TRUE(Shown(dlg->*s.on));
        EXPECT_FALSE(Shown(dlg->*s.off));
        (dlg->*s.click)();
        EXPECT_FALSE(s.isOn());
        EXPECT_FALSE(Shown(dlg->*s.on));
        EXPECT_TRUE(Shown(dlg->*s.off));
        dlg->CloseClicked();
        EXPECT_FALSE(HasDialog());

        Boot();   // the game starts again on the same data folder
        // The dialogs need a scene with a "Canvas", so this must come after the boot and before
        // the next CreateAndPop.
        NewScene("Again");
        // Read before a dialog is opened, so the value cannot come from one. The old dlg belongs
        // to the game before the restart and is replaced before it is used again.
        EXPECT_FALSE(s.isOn()) << "the switch is stored";
        dlg = SettingComponent::CreateAndPop();
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(Shown(dlg->*s.off)) << "a dialog opened later shows the stored state";
        (dlg->*s.click)();
        EXPECT_TRUE(s.isOn());
        dlg->CloseClicked();
    }
}

// Resuming is told from restarting by the size of the music list: one entry after off and on means
// the paused track went on playing. The second half covers the opposite case, where the switch
// comes back on with no track to resume.
TEST_F(SettingsTest, MusicOffPausesThePlayingTrackAndOnResumesItWithoutStartingANewOne) {
    AudioPlayer* audio = AudioPlayer::Instance();
    audio->PlayMusicByKey("bg", true);
    ASSERT_TRUE(audio->IsMusicPlaying());
    auto* dlg = SettingComponent::CreateAndPop();
    ASSERT_NE(dlg, nullptr);
    dlg->MusicClicked();
    EXPECT_FALSE(audio->IsMusicPlaying());
    dlg->MusicClicked();
    EXPECT_TRUE(audio->IsMusicPlaying());
    EXPECT_EQ(audio->musics.size(), 1u) << "the same track, not a second one";

    // The switch is on at this point, so the two presses below turn it off and then on. Stopping
    // the tracks first leaves nothing for the second press to resume.
    audio->StopMusics();
    dlg->MusicClicked();   // off
    dlg->MusicClicked();   // on again: nothing was paused, nothing starts
    EXPECT_FALSE(audio->IsMusicPlaying());
}

TEST_F(SettingsTest, TheVersionAndTheFeedbackMailCarryTheDeviceFactsInOrder) {
    ScopedEnv support("MIRELO_SUPPORT_EMAIL", "help@mirelo.example");
    // The version, locale and model are fixed before the dialog is created, so the label and the
    // mail cannot depend on the machine running the test.
    Bridge()->SetAnswer("getVersion", std::string("1.4.2"));
    DeviceInfo::OverrideLocale("en_GB.UTF-8");
    DeviceInfo::OverrideModel("Pixel 7");
    auto* dlg = SettingComponent::CreateAndPop();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(Label(dlg->lblVersion), "v1.4.2");

    dlg->ContactClicked();
    const auto mails = Bridge()->CallsOf("sendEmail");
    ASSERT_EQ(mails.size(), 1u);
    // Asserted before the arguments are indexed; they are the address, the subject and the body,
    // in that order.
    ASSERT_EQ(mails[0].args.size(), 3u);
    EXPECT_EQ(std::get<std::string>(mails[0].args[0]), AppConstant::FeedBackEmail());
    EXPECT_EQ(std::get<std::string>(mails[0].args[1]),
              Localization::Translate("app_name") + " " + Localization::Translate("feed_back_title"));
    // Compared as one whole string, so the order of the facts and the blank space for the player's
    // words count too. The locale en_GB.UTF-8 is split into English and GB, and the version
    // appears without the "v" that the label puts before it.
    EXPECT_EQ(std::get<std::string>(mails[0].args[2]),
              "My problem/suggestion is:\n\n\n\n\n\n\n\n\n\n"
              "Please don't delete the important info below!\n"
              "Version=1.4.2\nLanguage=English\nRegion=GB\nModel=Pixel 7\n");
    EXPECT_TRUE(HasDialog()) << "the dialog stays open";
}

TEST_F(SettingsTest, ContactWithoutASupportAddressSaysHowToReachSupport) {
    ScopedEnv support("MIRELO_SUPPORT_EMAIL", "");
    auto* dlg = SettingComponent::CreateAndPop();
    ASSERT_NE(dlg, nullptr);
    dlg->ContactClicked();
    EXPECT_TRUE(Bridge()->CallsOf("sendEmail").empty()) << "no mail to nobody";
    auto* notice = TopDialog<NoticeComponent>();
    ASSERT_NE(notice, nullptr) << "the press answers with a notice";
    EXPECT_EQ(Label(notice->lbInfo), Localization::Translate("contact_no_address"));
    EXPECT_NE(Label(notice->lbInfo), "contact_no_address") << "a translated text";
    EXPECT_TRUE(ShowsEveryLine(notice->lbInfo)) << "the whole way to support can be read";
    notice->OkClicked();
    // The notice was stacked over the settings dialog, so answering it must uncover that dialog
    // and not close both.
    EXPECT_NE(TopDialog<SettingComponent>(), nullptr) << "back on the settings";
}

TEST_F(SettingsTest, FiveStarsOpenTheStorePageAndMarkThePlayerAsRated) {
    ScopedEnv package("MIRELO_PACKAGE_ID", "com.mirelo.game");
    auto* rate = MireloRateComponent::CreateAndPop();
    ASSERT_NE(rate, nullptr);
    // Establishes that the player starts unrated, so the true value read later can only come from
    // the five-star press.
    ASSERT_FALSE(Player()->player.rated);
    rate->On5StarClicked();
    const auto opened = Bridge()->CallsOf("openApplicationMarket");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::get<std::string>(opened[0].args.at(0)), AppConstant::PackageName());
    EXPECT_TRUE(Player()->player.rated);
    EXPECT_FALSE(HasDialog());

    rate = MireloRateComponent::CreateAndPop();
    ASSERT_NE(rate, nullptr);
    rate->CloseClicked();
    // The bridge keeps its record of calls for the whole test, so the count is still 1 from the
    // first dialog; a store page opened by closing would make it 2.
    EXPECT_EQ(Bridge()->CallsOf("openApplicationMarket").size(), 1u) << "closing opens nothing";
    EXPECT_FALSE(HasDialog());
}

TEST_F(SettingsTest, FiveStarsInABuildWithoutAStorePageThankThePlayer) {
    ScopedEnv package("MIRELO_PACKAGE_ID", "");
    auto* rate = MireloRateComponent::CreateAndPop();
    ASSERT_NE(rate, nullptr);
    rate->On5StarClicked();
    EXPECT_TRUE(Bridge()->CallsOf("openApplicationMarket").empty());
    // The player is marked as rated even though no store page was opened.
    EXPECT_TRUE(Player()->player.rated);
    auto* thanks = TopDialog<NoticeComponent>();
    ASSERT_NE(thanks, nullptr) << "the rate dialog closed into a thank-you";
    EXPECT_EQ(Label(thanks->lbInfo), Localization::Translate("rate_thanks"));
    // The thank-you being on top does not prove that the rate dialog closed, as it could still lie
    // underneath. That would make the stack 2 deep.
    EXPECT_EQ(DialogManager::Instance()->dialogStack.size(), 1u);
}
