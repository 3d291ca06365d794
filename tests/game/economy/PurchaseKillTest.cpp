// A purchase is stored whole or not at all: the process is killed in the middle of each kind of
// purchase (at each event the purchase sends), and the record a new run reads has either both the
// payment and the goods or neither.
#include "tests/game/player/PlayerFixture.h"

#include "engine/resources/Resources.h"
#include "engine/render/RenderTypes.h"
#include "game/boot/GameTypes.h"
#include "game/config/ConfigMan.h"
#include "game/economy/MireloDailyBonusComponent.h"
#include "game/economy/MireloShopPropItemComponent.h"
#include "game/economy/StoreMan.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {
// Dies on the spot, with nothing flushed, when it hears its event.
class KillOnEvent : public Component {
public:
    // SIGKILL cannot be caught, so no destructor or exit handler gets a chance to store anything
    // after this point.
    void OnEvent(const TTEvent&) { raise(SIGKILL); }
};

// The child process runs buy; the parent runs paid and granted later, on the record it has read
// back from storage.
struct PurchaseCase {
    const char* name;
    const char* killAt;   // "" runs the purchase to its end
    std::function<void()> buy;
    std::function<bool()> paid;
    std::function<bool()> granted;
};

const std::vector<PurchaseCase>& Cases() {
    static const std::vector<PurchaseCase> cases = [] {
        auto randomSkin = [] {
            SkinConfig skin = *ConfigMan::Instance()->GetSkinConfig(6, ItemType_SKIN);
            StoreMan::Instance()->OnRandomSkinOwned(skin, 300, ItemType_SKIN);
        };
        auto shopItem = [] {
            Node* cell = Resources::Instantiate("Mirelo/Prefabs/StorePropItem");
            auto* item = cell->GetComponent<MireloShopPropItemComponent>();
            item->Init(ConfigMan::Instance()->itemStoreConfigs.at(1), 1);   // 3 hints for 60
            item->PurchaseClicked();
        };
        auto dailyDay = [] { MireloDailyBonusComponent::ClaimDay(true); };   // day 1: 20 diamonds
        // The test starts each case with 300 diamonds, so a price of 60 counts as paid at 240 and
        // a price of 300 at 0.
        auto spent = [](int price) { return [price] { return PlayerMan::Instance()->GetDiamonds() == 300 - price; }; };
        auto skinOwned = [] { return PlayerMan::Instance()->HasSkin(6, ItemType_SKIN); };
        auto hints = [] { return PlayerMan::Instance()->GetItemCount(ItemType_HINT) >= 3; };
        // The daily bonus costs nothing, so the mark of the claimed day takes the place of the
        // payment, and 300 + 20 = 320 diamonds are the goods.
        auto dayClaimed = [] { return PlayerMan::Instance()->player.lastClaimDailyBonusId == 1; };
        auto diamondsIn = [] { return PlayerMan::Instance()->GetDiamonds() == 320; };
        std::vector<PurchaseCase> all;
        // The three loops give 3 + 3 + 2 = 8 cases. The range of the instantiation below must grow
        // with them, or added cases are not run.
        for (const char* at : {"UpdateSkin", "UpdateDiamonds", ""}) all.push_back({"RandomSkin", at, randomSkin, spent(300), skinOwned});
        for (const char* at : {"UpdateItem", "UpdateDiamonds", ""}) all.push_back({"ShopItem", at, shopItem, spent(60), hints});
        for (const char* at : {"UpdateDiamonds", ""}) all.push_back({"DailyBonus", at, dailyDay, dayClaimed, diamondsIn});
        return all;
    }();
    return cases;
}
}  // namespace

class PurchaseKill : public PlayerTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(PurchaseKill, AKilledPurchaseLeavesPaymentAndGoodsTogether) {
    const PurchaseCase& c = Cases()[GetParam()];
    RegisterRenderTypes();
    RegisterGameTypes();
    ASSERT_TRUE(ConfigMan::Instance()->Reload());
    Player()->AddDiamonds(300);
    // fork copies the whole process, so the running app is shut down first and the child builds
    // its own scene and player data.
    App::Shutdown();
    Prefs::Close();   // the child opens its own connection, as a new process does
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // _exit leaves without the exit handlers and test reporting copied from the parent. Codes
        // 2 and 3 tell a failed setup from a finished purchase, and both fail the parent's checks
        // on the status.
        if (!Prefs::Open(PrefsPath())) _exit(2);
        SceneManager::CreateEmptyScene("Child");
        if (!ConfigMan::Instance()->Reload()) _exit(3);
        PlayerMan::Instance()->InitData();
        // An empty name ends at its first character, so no killer is created and the purchase runs
        // through.
        if (*c.killAt) {
            auto* killer = Node::Create("Killer")->AddComponent<KillOnEvent>();
            TTEventDispatcher::Instance()->AddEventListener(c.killAt, killer, &KillOnEvent::OnEvent);
        }
        c.buy();
        // If the awaited event is never sent, the child gets here and exits normally; the parent
        // then fails the case because no signal ended it.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (*c.killAt) {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the purchase sends " << c.killAt;
    } else {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    ASSERT_TRUE(Prefs::Open(PrefsPath()));
    SceneManager::CreateEmptyScene("Test");
    PlayerMan::Instance()->InitData();
    // A kill may fall before or after the record is stored, so both false is as good as both true;
    // only a mix fails. The finished run must have both.
    EXPECT_EQ(c.paid(), c.granted()) << "paid " << c.paid() << ", granted " << c.granted();
    if (!*c.killAt) {
        EXPECT_TRUE(c.paid() && c.granted());
    }
}
INSTANTIATE_TEST_SUITE_P(EachKillPoint, PurchaseKill, ::testing::Range<size_t>(0, 8), [](const auto& info) {
    const PurchaseCase& c = Cases()[info.param];
    // Gives names such as RandomSkinKilledAtUpdateSkin and RandomSkinFinished, which must stay
    // unique within the suite.
    return std::string(c.name) + (*c.killAt ? std::string("KilledAt") + c.killAt : std::string("Finished"));
});
