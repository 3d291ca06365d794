/*
 * Shows an advert with a countdown and reports its start and end through NativeCallBack. Open sets
 * the kind and channel, Start reports the beginning, Update counts down, and CloseClicked leads to
 * Finish, which reports the end and destroys the view.
 */
#include "game/bridge/AdvertOverlay.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/platform/Json.h"
#include "engine/render/Text.h"
#include "engine/resources/Reflection.h"
#include "game/bridge/NativeCallBack.h"

#include <cmath>

void AdvertOverlay::Reflect(TypeInfo& t) { t.Handler("CloseClicked", &AdvertOverlay::CloseClicked); }

void AdvertOverlay::Awake() {
    ndClose = node()->FindDeep("Close");
    lblCountdown = node()->FindDeep("Countdown");
    if (Node* close = ndClose.Get()) lblClose = close->FindDeep("Label");
}

// Call this before the first frame, because Start picks its message by the kind set here.
void AdvertOverlay::Open(Kind kind, std::string channelName) {
    kind_ = kind;
    channelName_ = std::move(channelName);
    elapsed_ = 0;
    Refresh();
}

// Rounds up, so 2.3 s left shows 3 and 0 appears only when the time is over.
int AdvertOverlay::SecondsLeft() const {
    double left = kCountdownSeconds - elapsed_;
    return left <= 0 ? 0 : static_cast<int>(std::ceil(left));
}

void AdvertOverlay::Start() {
    ReportStart();
    Refresh();
}

void AdvertOverlay::ReportStart() {
    // The advert is on screen from its first frame, as the SDK reports it.
    if (started_) return;
    started_ = true;
    NativeCallBack::Deliver(kind_ == Kind::Interstitial ? "onShowInterstitialAdStart" : "onShowVideoAdBegin", "");
}

void AdvertOverlay::Update() {
    if (finished_ || CountdownDone()) return;
    // Real time: a paused game (time scale 0) must not freeze the advert.
    elapsed_ += Time::unscaledDeltaTime;
    Refresh();
}

double AdvertOverlay::SecondsUntilDue() const {
    if (finished_ || CountdownDone()) return kNotDue;
    const double left = kCountdownSeconds - elapsed_;
    return left - (SecondsLeft() - 1);
}

void AdvertOverlay::CloseClicked() {
    if (finished_ || !CanClose()) return;
    Finish();
}

void AdvertOverlay::Finish() {
    // Set first, so a second click cannot report the end twice.
    finished_ = true;
    ReportStart();   // closed before its first frame: still report the start first
    if (kind_ == Kind::Interstitial) {
        NativeCallBack::Deliver("onInterstitialAdFinished", Json{{"channelName", channelName_}}.dump());
    } else {
        // Closing a video before the countdown ends counts as skipped. The result goes out before
        // the message that the video has ended.
        NativeCallBack::Deliver("onVideoAdFinished", Json{{"isSkipped", !CountdownDone()}}.dump());
        NativeCallBack::Deliver("onShowVideoAdEnd", "");
    }
    Destroy(node()->Root());
}

void AdvertOverlay::Refresh() {
    if (Node* close = ndClose.Get()) close->SetActive(CanClose());
    if (Node* n = lblCountdown.Get())
        if (auto* text = n->GetComponent<Text>()) text->text = CountdownDone() ? "" : std::to_string(SecondsLeft());
    if (Node* n = lblClose.Get())
        if (auto* text = n->GetComponent<Text>())
            text->text = kind_ == Kind::RewardVideo && !CountdownDone() ? "Skip" : "Close";
}
