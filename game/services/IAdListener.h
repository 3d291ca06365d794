#pragma once
// The receiver of advert events (the store manager): it grants the rewards of rewarded videos.
#include <string>

class IAdListener {
public:
    virtual ~IAdListener() = default;

    // The video ended; isRewarded is false when the player skipped it.
    virtual void OnRewardedVideoFinished(bool isRewarded) = 0;
    virtual void OnInterstitialAdEnd(const std::string& channelName) = 0;
    virtual void OnShowVideoAdBegin() = 0;
    virtual void OnShowVideoAdEnd() = 0;
};
