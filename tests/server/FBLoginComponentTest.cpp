// The social log-in pop-up in the log-in chain, headless, against the real server on loopback.
#include "game/screens/FBLoginComponent.h"

#include "game/online/HttpMan.h"
#include "game/online/LevelMan.h"
#include "tests/server/OnlineGameFixture.h"

namespace {

using FBLoginComponentTest = OnlineGameTest;

TEST_F(FBLoginComponentTest, WhatThePlayerDoesInThePopUpDecidesWhichAccountLogsIn) {
    // Another device owns the social account of the answers below: a token from an answer that
    // failed must never reach the server.
    const int bound = RawClient(server->port).Login("device-2", kAppSecret, "DE", "fb-token")["playerId"].get<int>();
    const int own = RawClient(server->port).Login("device-1", kAppSecret)["playerId"].get<int>();
    const std::string ok = R"({"success":true,"errorMsg":"","id":"fb-7","token":"fb-token","email":"ana@example.org","name":"Ana"})";
    const std::string failed = R"({"success":false,"errorMsg":"cancelled","id":"fb-7","token":"fb-token","name":"Ana"})";
    struct Case {
        const char* what;
        std::vector<std::string> answers;   // the SDK's answers to the log-in button, in turn
        bool closeByHand;                   // the player closes the pop-up after them
        int player;                         // the account logged in
        std::optional<std::string> name;    // the stored social name
    };
    for (const Case& c : {Case{"a social log-in", {ok}, false, bound, "Ana"},
                          Case{"a failed one", {failed}, false, own, std::nullopt},
                          Case{"an unreadable one, then closed", {"not json"}, true, own, std::nullopt},
                          Case{"closed at once", {}, true, own, std::nullopt}}) {
        SCOPED_TRACE(c.what);
        HttpMan::Instance()->token.clear();
        Record().playerName.reset();
        Record().token.reset();
        const size_t asked = Bridge()->CallsOf("facebookLogin").size();
        std::optional<bool> outcome;
        LevelMan::Instance()->TryLogin([&](bool loggedIn) { outcome = loggedIn; }, true);
        ASSERT_NE(TopDialog<FBLoginComponent>(), nullptr) << "the pop-up asks first";
        EXPECT_EQ(Bridge()->CallsOf("facebookLogin").size(), asked) << "nothing before the button";
        for (const std::string& answer : c.answers) {
            Replay(R"({"press": "FBLoginComponent.FBLoginClicked"})");
            ASSERT_EQ(Bridge()->CallsOf("facebookLogin").size(), asked + 1);
            Bridge()->SendCallback("onFacebookLoginResponse", answer);
            App::RunFrames(1);
        }
        if (c.closeByHand) {
            ASSERT_NE(TopDialog<FBLoginComponent>(), nullptr) << "no answer record: the pop-up stays for another try";
            Replay(R"({"press": "FBLoginComponent.CloseClicked"})");
        }
        EXPECT_EQ(TopDialog<FBLoginComponent>(), nullptr);
        ASSERT_TRUE(RunUntil([&] { return outcome.has_value(); }));
        EXPECT_EQ(outcome, std::optional<bool>(true));
        EXPECT_EQ(PlayerMan::Instance()->GetPlayerId(), c.player);
        EXPECT_EQ(Record().playerName, c.name);
        EXPECT_EQ(HttpMan::IsBindFB(), c.name.has_value());
        EXPECT_FALSE(HasDialog()) << "the fall-back is silent";
    }
}

}  // namespace
