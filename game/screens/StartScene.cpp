/*
 * Runs the start screen. Start handles the daily bonus, banner, music and the notices due at
 * launch; the click handlers lead to a level, another scene or a dialog; OnDestroy takes down the
 * banner, sounds and dialogs. What must outlast a visit, such as the chosen list type and the
 * notices already shown, is kept outside the scene object.
 */
#include "game/screens/StartScene.h"

#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Prefs.h"
#include "engine/render/RectTransform.h"
#include "engine/resources/Reflection.h"
#include "game/economy/MireloSkinComponent.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/DialogManager.h"
#include "game/frame/Utils.h"
#include "game/gameplay/GameMan.h"
#include "game/online/LevelMan.h"
#include "game/player/PlayerMan.h"
#include "game/screens/MireloDebugComponent.h"
#include "game/screens/NoticeComponent.h"
#include "game/screens/SettingComponent.h"
#include "game/services/AdsManager.h"
#include "game/services/NetworkCheckComponent.h"

void StartScene::Reflect(TypeInfo& t) {
    t.Field("ndLeftTop", &StartScene::ndLeftTop)
        .Handler("PlayClicked", &StartScene::PlayClicked)
        .Handler("LevelClicked", &StartScene::LevelClicked)
        .Handler("ChallengeClicked", &StartScene::ChallengeClicked)
        .Handler("SettingClicked", &StartScene::SettingClicked)
        .Handler("SkinClicked", &StartScene::SkinClicked);
}

void StartScene::Start() {
    Utils::MoveBelowNotch(ndLeftTop.Get());
    GameMan::Instance()->CheckDailyBonus(nullptr);
    LevelMan::Instance()->ChooseNormalLevel();
    AdsManager::Instance()->ShowBannerAd("bottom");
    GameMan* game = GameMan::Instance();
    // The flag lives in GameMan, so returning to this scene while offline does not open the dialog
    // again.
    if (DeviceInfo::NetworkReachability() == 0 && !game->showedNetwork) {
        game->showedNetwork = true;
        NetworkCheckComponent::CreateAndPop();
    }
    // Music that is already playing is left alone, so it does not start over on entry.
    if (!AudioPlayer::Instance()->IsMusicPlaying()) AudioPlayer::Instance()->PlayMusicByKey("bg", true);
    // Once a run: the saved data could not be read and a fresh store replaced it (the log says where
    // the old file is kept).
    static bool toldDamagedStore = false;
    // The static outlives the scene object, so later visits stop at the first test once the notice
    // has been shown.
    if (!toldDamagedStore && !Prefs::DamagedStoreMovedTo().empty()) {
        toldDamagedStore = true;
        NoticeComponent::CreateAndPopYes(Localization::Translate("SaveUnreadable"), nullptr);
    }
}

void StartScene::PlayClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    GameMan* game = GameMan::Instance();
    // Set before the level starts, since another screen may have left a different list type in
    // GameMan.
    game->levelListType = LevelListType_Normal;
    game->PlayLevel(PlayerMan::Instance()->GetLevel());
}

void StartScene::LevelClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    GameMan::Instance()->levelListType = LevelListType_Normal;
    SceneManager::LoadScene("LevelScene");
}

void StartScene::ChallengeClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // Unlike Play and Level, this leaves levelListType as it is.
    SceneManager::LoadScene("EditorLevelScene");
}

void StartScene::OnBackPressed() {
    // Back asks before it quits. The null action means that Cancel only closes the question, while
    // the first button closes it and then quits.
    NoticeComponent::CreateAndPopYesNo(Localization::Translate("quit_confirm"), Localization::Translate("quit_title"),
                                       Localization::Translate("cancel_title"), [] { App::Quit(); }, nullptr);
}

void StartScene::SettingClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    // A debug build opens the testers' panel instead (the settings are one button further).
    if (AppConstant::IsDebug) MireloDebugComponent::CreateAndPop();
    else SettingComponent::CreateAndPop();
}

void StartScene::SkinClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    MireloSkinComponent::CreateAndPop(ItemType_SKIN);
}

void StartScene::OnDestroy() {
    // The key has to match the one given to ShowBannerAd in Start.
    AdsManager::Instance()->RemoveBannerAd("bottom");
    AudioPlayer::Instance()->ClearAll();
    DialogManager::Instance()->CloseAll();
    Utils::DoGC(false);
}
