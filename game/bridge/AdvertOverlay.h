#pragma once
// The desktop stand-in for a full-screen advert: a view over the whole window that says "Advert",
// counts 5 seconds down and then offers its close button. A rewarded video can be skipped before
// the end (its button reads "Skip"); an interstitial can only be closed once the countdown is over.
// It answers through "NativeCallBack" as the phone's SDK does:
//   interstitial: onShowInterstitialAdStart, then onInterstitialAdFinished {"channelName": ...}
//   rewarded video: onShowVideoAdBegin, then onVideoAdFinished {"isSkipped": ...}, onShowVideoAdEnd
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

class TypeInfo;

class AdvertOverlay : public Component {
public:
    enum class Kind { Interstitial, RewardVideo };
    static constexpr double kCountdownSeconds = 5.0;

    static void Reflect(TypeInfo& t);

    // Called right after the view is made.
    void Open(Kind kind, std::string channelName);
    // The close (or skip) button.
    void CloseClicked();

    Kind GetKind() const { return kind_; }
    bool CountdownDone() const { return elapsed_ >= kCountdownSeconds; }
    bool CanClose() const { return kind_ == Kind::RewardVideo || CountdownDone(); }
    // Whole seconds left on the countdown, as shown.
    int SecondsLeft() const;
    bool IsFinished() const { return finished_; }

    // View parts, found by name under the overlay (it works without them):
    // "Countdown" (a text), "Close" (the button) and its "Label" (a text).
    Ref<Node> ndClose;
    Ref<Node> lblCountdown;
    Ref<Node> lblClose;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // Wakes when the number shown changes, and sleeps once the close button is up.
    double SecondsUntilDue() const override;

private:
    void ReportStart();
    void Refresh();
    void Finish();

    Kind kind_ = Kind::Interstitial;
    std::string channelName_;
    double elapsed_ = 0;
    bool started_ = false;
    bool finished_ = false;
};
