#pragma once
// A rewarded advert for a named reward: shown when the SDK has one ready; `done` tells whether the
// player watched it to the end (false at once when none is ready). The store implements it.
#include <functional>
#include <string>

class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual void CheckAndShowRewardVideo(const std::string& rewardName, std::function<void(bool watched)> done) = 0;
};
