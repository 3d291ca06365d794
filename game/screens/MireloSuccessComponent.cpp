/*
 * Pays out a won level and leads the player on. InitWith fixes the reward and stores the
 * callbacks; a button then claims through ShowClaimAnim, whose end action starts the follow-up
 * steps, goes home or retries. The follow-up runs AfterClaim, AfterCheckTrySkin, AfterGetSkin and
 * NextAndClose, where a step may hand over to another dialog and resume from its callback.
 * `isClaiming` keeps a reward from being claimed twice, and delayed steps go through Guard or a
 * Ref because the dialog may be gone by then.
 */
#include "game/screens/MireloSuccessComponent.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Tweens.h"
#include "engine/platform/Localization.h"
#include "engine/render/RectTransform.h"
#include "engine/resources/Reflection.h"
#include "engine/core/Seam.h"
#include "game/config/Constant.h"
#include "game/economy/CoinsManager.h"
#include "game/gameplay/EconomyScreens.h"
#include "game/economy/StoreMan.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/NumberAnimation.h"
#include "game/gameplay/GameMan.h"
#include "game/online/LevelMan.h"
#include "game/player/PlayerMan.h"
#include "game/screens/NoticeComponent.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyseManager.h"

#include <algorithm>
#include <array>
#include <string>

namespace {
// "Claim {0}~{1}x" with the range's bounds.
std::string FormatRange(const std::string& key, const std::array<int, 2>& range) {
    std::string text = Localization::Translate(key);
    for (int i = 0; i < 2; ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes where the number was put in, and digits never contain the mark, so
        // the loop ends. With bounds 2 and 5, "Claim {0}~{1}x" becomes "Claim 2~5x"; a mark the
        // translation lacks is skipped.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text.replace(at, mark.size(), std::to_string(range[static_cast<size_t>(i)]));
    }
    return text;
}

void PlayButton() { AudioPlayer::Instance()->PlayEffectByKey("button"); }

// Runs an action held by value: the dialog that held it may be gone by then.
void Run(const std::function<void()>& action) {
    if (action) action();
}
}  // namespace

void MireloSuccessComponent::Reflect(TypeInfo& t) {
    t.Field("diamondPrefab", &MireloSuccessComponent::diamondPrefab)
        .Field("lblWatchAdsDiamondsText", &MireloSuccessComponent::lblWatchAdsDiamondsText)
        .Field("endEffect", &MireloSuccessComponent::endEffect)
        .Field("startEffect", &MireloSuccessComponent::startEffect)
        .Field("lblReward", &MireloSuccessComponent::lblReward)
        .Field("ndReward", &MireloSuccessComponent::ndReward)
        .Field("ndLike", &MireloSuccessComponent::ndLike)
        .Handler("LikeClicked", &MireloSuccessComponent::LikeClicked)
        .Handler("OnNextClicked", &MireloSuccessComponent::OnNextClicked)
        .Handler("OnNextWithoutClaimClicked", &MireloSuccessComponent::OnNextWithoutClaimClicked)
        .Handler("OnRetryClicked", &MireloSuccessComponent::OnRetryClicked)
        .Handler("HomeClicked", &MireloSuccessComponent::HomeClicked)
        .Handler("LobbyClicked", &MireloSuccessComponent::LobbyClicked)
        .Handler("WatchAdsClaimClicked", &MireloSuccessComponent::WatchAdsClaimClicked)
        .Handler("OnCloseClicked", &MireloSuccessComponent::OnCloseClicked);
}

MireloSuccessComponent* MireloSuccessComponent::CreateAndPop(int levelId, bool challenge, bool hasReward, int diamonds,
                                                             Action next, Action retry) {
    // The lambda borrows the arguments by reference and moves the two callbacks out of them, so it
    // is valid only during this call and may run only once.
    return Pop([&](MireloSuccessComponent& dlg) {
        dlg.InitWith(levelId, challenge, hasReward, diamonds, std::move(next), std::move(retry));
    });
}

void MireloSuccessComponent::InitWith(int id, bool challenge, bool reward, int /*diamonds*/, Action next,
                                      Action retry) {
    hasReward = reward;
    isChallenge = challenge;
    nextCallback = std::move(next);
    retryCallback = std::move(retry);
    levelId = id;
    // A rewarded win sets the count to 5 and the label to "+5". Without a reward, a count already
    // above 0 still turns `hasReward` on; with the default 0 the reward node is hidden.
    if (reward) {
        diamondCount = LevelReward;
        hasReward = true;
    } else if (diamondCount > 0) {
        hasReward = true;
    }
    if (Text* t = lblReward.Get()) t->text = "+" + std::to_string(diamondCount);
    if (Node* n = ndReward.Get()) n->SetActive(hasReward);
    // A won challenge level can be liked, once.
    if (Node* n = ndLike.Get())
        n->SetActive(LevelMan::Instance()->playingChallenge && !PlayerMan::Instance()->IsLiked(levelId));
    if (Text* t = lblWatchAdsDiamondsText.Get()) {
        // This picks the caption for the branch WatchAdsClaimClicked will take: for whole numbers,
        // below 6 equals its `<= LevelReward` test with 5. Change one and the other must follow,
        // or the button promises the wrong kind of reward.
        t->text = hasReward && diamondCount < 6 ? FormatRange("multi_claim_title", Constant::MultiClaimRange)
                                                : FormatRange("multi_diamonds_title", Constant::MultiDiamondsRange);
    }
    // The two prompts wait half a second after the dialog is set up, and are dropped if it is gone
    // by then.
    Tweens::Sequence().AppendInterval(0.5f).AppendCallback(Guard([](MireloSuccessComponent&) {
        GameMan::Instance()->ShowRate();
        GameMan::Instance()->ShowNotification();
    })).SetTarget(this);
    AdsManager::Instance()->ShowBannerAd("bottom");
}

std::function<void()> MireloSuccessComponent::Guard(std::function<void(MireloSuccessComponent&)> fn) {
    // The Ref is tested when the returned function runs, not when it is made. On a dead dialog the
    // call does nothing, so a chain waiting on it simply stops.
    Ref<MireloSuccessComponent> self(this);
    return [self, fn = std::move(fn)] {
        if (MireloSuccessComponent* dlg = self.Get()) fn(*dlg);
    };
}


// ---- the diamond flight

// Where a node of this dialog stands once the dialog has settled: a press during the pop-in (or in
// its first frame, before the canvas laid it out) would otherwise aim the icons at a shrunken view.
Vec3 MireloSuccessComponent::SettledPosition(Node* n) const {
    // Without a node the dialog's own position serves as the start, so a missing startEffect does
    // not stop the flight.
    if (!n) return node()->GetPosition();
    Node* root = node();
    const Vec3 scale = root->GetLocalScale();
    // Positions are measured at full scale with every RectTransform laid out, then the old scale
    // is put back before returning, so the pop-in goes on from where it was. The method is const
    // but does touch the node tree.
    root->SetLocalScale({1, 1, 1});
    root->Walk([](Node* c) {
        if (auto* rect = c->GetComponent<RectTransform>()) rect->ApplyLayout();
        return true;
    });
    const Vec3 p = n->GetPosition();
    root->SetLocalScale(scale);
    return p;
}

void MireloSuccessComponent::ShowClaimAnim(Node* from, int amount, Action end) {
    if (amount == 0) {
        Run(end);
        return;
    }
    // The grant captures only the amount, so paying the diamonds does not depend on the dialog
    // being alive. The `end` action does: it is dropped with the dialog.
    auto grant = [amount] { PlayerMan::Instance()->AddDiamonds(amount, "pass", "none", 0, true); };
    Node* target = endEffect.Get();
    if (!diamondPrefab || !target) {
        // Nothing to fly: the reward must still arrive.
        grant();
        Run(end);
        return;
    }
    auto* coins = node()->AddComponent<CoinsManager>();
    coins->Init(FlightCoins, node(), diamondPrefab);
    Ref<MireloSuccessComponent> self(this);
    // FlightCoins sets the icons, not the payout: 5 diamonds and 15 diamonds both fly 10 icons,
    // and `grant` adds the whole amount in one go.
    coins->AddCoins(SettledPosition(from), SettledPosition(target), FlightCoins, grant, [self, end = std::move(end)] {
        if (MireloSuccessComponent* dlg = self.Get())
            Tweens::DelayedCall(AfterFlight, dlg->Guard([end](MireloSuccessComponent&) { Run(end); }))
                .SetTarget(dlg);
    });
}

// ---- buttons

void MireloSuccessComponent::OnNextClicked() {
    PlayButton();
    if (isClaiming) return;
    // A try-out from the editor pays nothing and runs no callback: the dialog just closes over the
    // board.
    if (GameMan::Instance()->tryLevel) {
        Close();
        return;
    }
    if (!hasReward) {
        AfterClaim();
        return;
    }
    // Set before the flight starts, so a second press during it cannot pay again. It is not
    // lowered on this path, as the steps that follow end in the dialog closing or a scene change.
    isClaiming = true;
    ShowClaimAnim(startEffect.Get(), diamondCount, Guard([](MireloSuccessComponent& dlg) { dlg.AfterClaim(); }));
}

// Goes on without paying the diamonds. `hasReward` stays as it was, so level 8 still reaches the
// chest room this way. In a challenge with no next level, there is nothing to go on to and the
// lobby is loaded instead.
void MireloSuccessComponent::OnNextWithoutClaimClicked() {
    PlayButton();
    if (LevelMan::Instance()->playingChallenge) {
        if (!LevelMan::Instance()->HasNextChallenge()) {
            Close();
            SceneManager::LoadScene("EditorLevelScene");
            return;
        }
        AnalyseManager::Instance()->TrackEvent("EnterChallenge", {{"place", "next"}});
    }
    AfterClaim();
}

void MireloSuccessComponent::OnRetryClicked() {
    PlayButton();
    if (isClaiming) return;
    // Shared by both paths, at once without a reward and after the flight with one. Retry skips
    // the follow-up steps, so no skin or chest room is offered.
    auto retryThenClose = [](MireloSuccessComponent& dlg) {
        Action retry = dlg.retryCallback;
        Run(retry);
        dlg.Close();
    };
    if (!hasReward) {
        retryThenClose(*this);
        return;
    }
    isClaiming = true;
    ShowClaimAnim(startEffect.Get(), diamondCount, Guard(retryThenClose));
}

void MireloSuccessComponent::HomeClicked() {
    PlayButton();
    if (isClaiming) return;
    if (!hasReward) {
        GoHome();
        return;
    }
    isClaiming = true;
    ShowClaimAnim(startEffect.Get(), diamondCount, Guard([](MireloSuccessComponent& dlg) { dlg.GoHome(); }));
}

void MireloSuccessComponent::GoHome() {
    // Read into a local before Close, after which no member of the dialog may be used.
    const bool challenge = LevelMan::Instance()->playingChallenge;
    Close();
    SceneManager::LoadScene(challenge ? "EditorLevelScene" : "StartScene");
}

void MireloSuccessComponent::LobbyClicked() {
    PlayButton();
    Close();
    SceneManager::LoadScene("EditorLevelScene");
}

void MireloSuccessComponent::LikeClicked() {
    PlayButton();
    if (Node* n = ndLike.Get()) n->SetActive(false);   // one like, even while it travels
    Ref<MireloSuccessComponent> self(this);
    // The button was hidden before sending, so a second like cannot go out while this one travels.
    // On failure the notice appears even if the dialog has closed, while the button returns only
    // if it still exists.
    LevelMan::Instance()->LikeLevel(levelId, [self](bool ok) {
        if (ok) return;
        NoticeComponent::CreateAndPopYes(NoticeComponent::kConnectionError, nullptr);
        if (MireloSuccessComponent* dlg = self.Get())
            if (Node* n = dlg->ndLike.Get()) n->SetActive(true);
    });
}

void MireloSuccessComponent::OnCloseClicked() {
    PlayButton();
    Close();
}

void MireloSuccessComponent::WatchAdsClaimClicked() {
    if (isClaiming) return;
    isClaiming = true;
    PlayButton();
    Ref<MireloSuccessComponent> self(this);
    // With the base reward of 5 the advert multiplies it and the dialog moves on; otherwise it
    // pays diamonds of its own and the dialog stays open.
    if (hasReward && diamondCount <= LevelReward) {
        StoreMan::Instance()->CheckAndGetRandomMulti("success_multi", [self](int multi) {
            MireloSuccessComponent* dlg = self.Get();
            if (!dlg) return;
            if (multi <= 0) {
                dlg->isClaiming = false;   // no advert: the base reward is still there to take
                return;
            }
            // The multiplied amount replaces the base reward.
            const int amount = multi * dlg->diamondCount;
            if (Text* t = dlg->lblReward.Get()) t->text = std::to_string(amount);
            dlg->ShowClaimAnim(dlg->startEffect.Get(), amount,
                               dlg->Guard([](MireloSuccessComponent& d) { d.AfterClaim(); }));
        });
        return;
    }
    StoreMan::Instance()->CheckAndGetRandomDiamonds("success_diamonds", [self](int amount) {
        MireloSuccessComponent* dlg = self.Get();
        if (!dlg) return;
        Text* caption = dlg->lblWatchAdsDiamondsText.Get();
        // The flight starts at the caption, or at startEffect if there is none. An amount of 0
        // makes ShowClaimAnim run the end action at once, which frees the buttons again.
        dlg->ShowClaimAnim(caption ? caption->node() : dlg->startEffect.Get(), amount,
                           dlg->Guard([](MireloSuccessComponent& d) { d.isClaiming = false; }));
    });
}

// ---- the follow-up chain

void MireloSuccessComponent::AfterClaim() {
    PlayerMan* player = PlayerMan::Instance();
    // The first type with a tried skin (an id above 0) takes over: its answer continues at
    // AfterGetSkin, so the free skin of AfterCheckTrySkin is not offered after the same win.
    for (ItemType type : {ItemType_SKIN, ItemType_EGG_SKIN}) {
        const int skinId = player->GetTrySkinId(type);
        if (skinId <= 0) continue;
        auto done = [self = Ref<MireloSuccessComponent>(this), type](bool kept) {
            PlayerMan* p = PlayerMan::Instance();
            // The trial ends whatever the answer, and a refusal puts skin 1 back on. Both are done
            // on PlayerMan before the dialog is checked, so they hold even if it has closed.
            p->SetTrySkinId(0, type);
            if (!kept) p->SetCurrentSkinId(1, type, false);
            if (MireloSuccessComponent* dlg = self.Get()) dlg->AfterGetSkin();
        };
        // With no skin screen registered the question cannot be asked, and the trial ends as if
        // refused.
        if (SkinScreens* skins = Seam<SkinScreens>::Get()) skins->PopKeepSkin(skinId, type, std::move(done));
        else done(false);
        return;
    }
    AfterCheckTrySkin();
}

void MireloSuccessComponent::AfterCheckTrySkin() {
    GameMan* game = GameMan::Instance();
    // A try-out skips both the free skin and the chest room.
    if (game->tryLevel) {
        NextAndClose();
        return;
    }
    // A true result leaves it to the callback to continue; on false the next line does, so
    // AfterGetSkin is not run twice.
    if (game->ShowNewSkin(levelId, Guard([](MireloSuccessComponent& dlg) { dlg.AfterGetSkin(); }))) return;
    AfterGetSkin();
}

void MireloSuccessComponent::AfterGetSkin() {
    // Levels 8, 16 and 24 pass, while 12 gives 12 % 8 = 4 and goes straight on. A win without a
    // reward opens no chest room even on those levels.
    if (levelId % 8 == 0 && hasReward) {
        auto closed = Guard([](MireloSuccessComponent& dlg) { dlg.NextAndClose(); });
        if (ChestRoomScreen* room = Seam<ChestRoomScreen>::Get()) room->PopChestRoom(std::move(closed));
        else closed();
        return;
    }
    NextAndClose();
}

void MireloSuccessComponent::NextAndClose() {
    // The counter that is still counting the claimed diamonds finishes first.
    float counting = 0;
    // Takes the longest time left among the running counters: one of 1.0 s that has run 0.4 s
    // leaves 0.6 s, so the method calls itself again after 0.65 s and checks afresh.
    for (NumberAnimation* anim : node()->GetComponentsInChildren<NumberAnimation>())
        if (anim->animing) counting = std::max(counting, anim->time_ - anim->elapsedTime);
    if (counting > 0) {
        Tweens::DelayedCall(counting + 0.05f, Guard([](MireloSuccessComponent& dlg) { dlg.NextAndClose(); }))
            .SetTarget(this);
        return;
    }
    // The callback may destroy this dialog, so it runs from a local copy and the Ref is asked
    // afterwards whether there is still something to close.
    Ref<MireloSuccessComponent> self(this);
    Action next = nextCallback;
    Run(next);
    MireloSuccessComponent* dlg = self.Get();
    if (!dlg) return;
    if (SceneManager::HasPendingLoad()) {
        // The next level is on its way: the dialog stays over the old board until the new scene
        // replaces both (the scene change closes every dialog), so the old board never shows alone.
        AdsManager::Instance()->RemoveBannerAd("bottom");
        return;
    }
    dlg->Close();
}

// Hides the base Close, so plain Close() calls in this class also take down the banner InitWith
// put up. NextAndClose removes it by itself when a scene load is pending, since it does not come
// through here then.
void MireloSuccessComponent::Close() {
    AdsManager::Instance()->RemoveBannerAd("bottom");
    PopupDialog::Close();
}
