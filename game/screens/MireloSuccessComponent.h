#pragma once
// The success dialog ("Prefabs/SuccessView"), popped by the game scene after a won level: the
// "+5" reward with its diamond flight, the bigger reward for a rewarded advert (a multiplier of
// the reward, or advert diamonds when the win carries none), then the follow-up chain: keep a
// tried skin, a free skin after every sixth level, the chest room after every eighth, and the
// next level. The next callback always runs before the dialog closes.
//
//   MireloSuccessComponent::CreateAndPop(levelId, false, true, 0,
//       [] { GameMan::Instance()->EnterNextLevel(); }, [] { /* replay this level */ });
#include "engine/render/Text.h"
#include "game/frame/PopupDialog.h"

#include <functional>
#include <memory>

class Prefab;
class TypeInfo;

class MireloSuccessComponent : public PopupDialog<MireloSuccessComponent> {
public:
    using Action = std::function<void()>;
    static constexpr const char* kViewPath = "Prefabs/SuccessView";
    static constexpr int LevelReward = 5;       // diamonds of a won level
    static constexpr int FlightCoins = 10;      // icons that fly, whatever the amount
    static constexpr float AfterFlight = 0.5f;  // pause between the last icon and what follows
    static void Reflect(TypeInfo& t);

    std::shared_ptr<Prefab> diamondPrefab;  // the icon that flies
    Ref<Text> lblWatchAdsDiamondsText;      // advert button caption; start of the advert diamonds' flight
    Ref<Node> endEffect;                    // where the icons fly to
    Ref<Node> startEffect;                  // where the reward's icons start
    Ref<Text> lblReward;
    Ref<Node> ndReward;                     // shown only with a reward
    Ref<Node> ndLike;                       // the like of a won challenge level
    Action nextCallback;
    Action retryCallback;
    bool isClaiming = false;                // a claim or advert flow runs: buttons wait
    int levelId = 0;
    bool isChallenge = false;               // stored only: the challenge branches ask LevelMan
    int levelScore = 0;                     // not used
    int diamondCount = 0;
    bool diamondsClaimed = false;           // not used
    bool hasReward = false;

    // `diamonds` is not used: a rewarded win always gives LevelReward.
    static MireloSuccessComponent* CreateAndPop(int levelId, bool challenge, bool hasReward, int diamonds,
                                                Action next, Action retry);
    void InitWith(int id, bool challenge, bool reward, int diamonds, Action next, Action retry);

    void OnNextClicked();
    void OnNextWithoutClaimClicked();
    void OnRetryClicked();
    void HomeClicked();
    void LobbyClicked();
    void WatchAdsClaimClicked();
    void OnCloseClicked();
    void LikeClicked();
    // Back collects the reward and goes on, as Next does: closing alone would strand the player
    // on a finished board.
    void OnBackPressed() override { OnNextClicked(); }

    // Removes the banner and closes; nothing of the dialog may be touched afterwards.
    void Close();

    // Flies the icons from node `from` to endEffect, adds `amount` diamonds when the first lands
    // and runs `end` 0.5 s after the last; with amount 0 `end` runs at once.
    void ShowClaimAnim(Node* from, int amount, Action end);

    // The follow-up chain.
    void AfterClaim();
    void AfterCheckTrySkin();
    void AfterGetSkin();

private:
    void GoHome();
    // next, then close (the callback may load a scene: that happens at the end of the frame).
    void NextAndClose();
    Vec3 SettledPosition(Node* n) const;
    // Runs `fn` on this dialog if it is still alive (advert answers may come after it closed).
    std::function<void()> Guard(std::function<void(MireloSuccessComponent&)> fn);
};
