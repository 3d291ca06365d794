/*
 * Sends one server request for each button of the testers' panel. Apart from the random account,
 * the handlers pass no callback, so the panel itself neither waits for a reply nor shows one. The
 * random account is the one chain of steps: new stored identity, log-in, then a score update once
 * the log-in has succeeded.
 */
#include "game/screens/MireloHttpDebugComponent.h"

#include "engine/platform/Prefs.h"
#include "engine/resources/Reflection.h"
#include "game/frame/AudioPlayer.h"
#include "game/frame/Utils.h"
#include "game/online/HttpMan.h"

#include <random>

namespace {
void FetchBoard(LeaderboardType type) {
    HttpMan::Instance()->FetchLeaderboardList(type, Utils::GetCountry(), 100, false, nullptr);
}
// Both ends are included: Uniform(1, 5) can give 1 and 5. The generator is static, so it is seeded
// on the first call and then carries on its sequence.
int Uniform(int min, int max) {
    static std::mt19937 random{std::random_device{}()};
    return std::uniform_int_distribution<int>(min, max)(random);
}
}  // namespace

void MireloHttpDebugComponent::Reflect(TypeInfo& t) {
    t.Handler("OnLogin", &MireloHttpDebugComponent::OnLogin)
        .Handler("OnUpdate", &MireloHttpDebugComponent::OnUpdate)
        .Handler("OnFetchWorld", &MireloHttpDebugComponent::OnFetchWorld)
        .Handler("OnFetchCountry", &MireloHttpDebugComponent::OnFetchCountry)
        .Handler("OnFetchCountryInner", &MireloHttpDebugComponent::OnFetchCountryInner)
        .Handler("OnFetchMe", &MireloHttpDebugComponent::OnFetchMe)
        .Handler("OnRamdom", &MireloHttpDebugComponent::OnRamdom)
        .Handler("ConfirmClicked", &MireloHttpDebugComponent::ConfirmClicked)
        .Handler("CloseClicked", &MireloHttpDebugComponent::CloseClicked);
}

void MireloHttpDebugComponent::OnLogin() { HttpMan::Instance()->Login("", nullptr); }
void MireloHttpDebugComponent::OnUpdate() { HttpMan::Instance()->UpdateLeaderboard(3, nullptr); }
void MireloHttpDebugComponent::OnFetchWorld() { FetchBoard(LeaderboardType_World); }
void MireloHttpDebugComponent::OnFetchCountry() { FetchBoard(LeaderboardType_Country); }
void MireloHttpDebugComponent::OnFetchCountryInner() { FetchBoard(LeaderboardType_InnerCountry); }
void MireloHttpDebugComponent::OnFetchMe() { HttpMan::Instance()->FetchMyLeaderboard(LeaderboardType_World, nullptr); }

void MireloHttpDebugComponent::OnRamdom() {
    // Replaces the device id and country stored on this device, and does so before the log-in,
    // which is meant to run as the new player.
    Prefs::SetString("deviceId", Utils::CreateRandomCode());
    // The upper bound is the last index, since Uniform can return it: 20 countries give 0 to 19.
    Prefs::SetString("country", kCountries[static_cast<size_t>(Uniform(0, static_cast<int>(kCountries.size()) - 1))]);
    HttpMan::Instance()->Login("", [](bool ok) {
        // The update waits for the log-in reply and is skipped on failure, so no stars are sent
        // for an account that did not log in.
        if (ok) HttpMan::Instance()->UpdateLeaderboard(Uniform(1, 5), nullptr);
    });
}

void MireloHttpDebugComponent::ConfirmClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}

void MireloHttpDebugComponent::CloseClicked() {
    AudioPlayer::Instance()->PlayEffectByKey("button");
    Close();
}
