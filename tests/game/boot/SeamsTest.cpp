// Every seam a lower folder calls through is set in a booted game: none takes its quiet path
// unless it is listed below as awaiting what implements it.
#include "engine/core/Seam.h"
#include "game/gameplay/PlayScreens.h"
#include "tests/game/TestGame.h"

#include <gmock/gmock.h>

#include <set>
#include <string>

namespace {

// Seams whose implementation is not built yet. Whoever builds one registers it in game/boot and
// takes its line out of this list.
const std::set<std::string> kAwaiting = {};

class BootSeams : public TestGame {};

TEST_F(BootSeams, ABootedGameSetsEverySeamButThoseAwaitingTheirImplementation) {
    std::set<std::string> unset, declared;
    for (const Seams::Entry& seam : Seams::All()) {
        declared.insert(seam.name);
        if (!seam.isSet()) unset.insert(seam.name);
    }
    EXPECT_EQ(unset, kAwaiting);
    EXPECT_THAT(declared, ::testing::IsSupersetOf({"RewardedVideo", "PlayScreens", "DataStart"}));
}

TEST_F(BootSeams, TheDataLayerStartsThroughItsSeamOnceAndSaysSo) {
    DataStart* start = Seam<DataStart>::Get();
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->Started());
    EXPECT_TRUE(start->StartGame()) << start->StartError();
    EXPECT_TRUE(start->Started());
    EXPECT_EQ(start->StartError(), "");
}

}  // namespace
