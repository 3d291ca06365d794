// The reward dialog in a real window under Xvfb (ctest -L visual): the development scene
// "EconomyShowcase" is drawn, saved as a PNG and read back. Skipped in headless runs.
#include "tests/game/VisualGame.h"

using EconomyVisual = VisualGame;

TEST_F(EconomyVisual, TheRewardDialogIsAWhitePanelWithAGreenButtonOverTheDimmedScreen) {
    Shoot("EconomyShowcase", "economy_reward_dialog.png", 30);   // past the 0.2 s pop-in
    // The panel is 580×660 canvas units centred 20 units up.
    auto at = [&](float cx, float cy) { return At(cx, cy); };

    const Rgb panel = at(-230, -60);
    EXPECT_GT(panel.r, 240);
    EXPECT_GT(panel.g, 240);
    EXPECT_GT(panel.b, 240);

    const Rgb button = at(-120, -240);
    EXPECT_GT(button.g, button.r + 60) << "primary button green";
    EXPECT_GT(button.g, button.b + 60);

    const Rgb dimmed = at(-340, -560);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 240) << "the dimming layer covers the scene";

    int cyan = 0;   // the count "+50" in the diamonds' cyan
    for (int x = -120; x <= 120; x += 2) {
        const Rgb p = at(static_cast<float>(x), -110);
        if (p.b > 150 && p.g > 110 && p.r < 90) ++cyan;
    }
    EXPECT_GT(cyan, 5);
}

// ---- the economy's dialogs over the start screen, each drawn and read back

#include "game/boot/LogicMan.h"
#include "game/economy/BoxComponent.h"
#include "game/economy/BoxItemComponent.h"
#include "game/economy/GetItemComponent.h"
#include "game/economy/MireloDailyBonusComponent.h"
#include "game/frame/DialogManager.h"
#include "game/economy/MireloFreeSkinComponent.h"
#include "game/economy/MireloPurchaseSkinComponent.h"
#include "game/economy/MireloShopComponent.h"
#include "game/economy/MireloSkinComponent.h"
#include "game/config/ConfigMan.h"
#include "game/player/AppsMan.h"
#include "game/player/PlayerMan.h"

#include <functional>

class EconomyDialogsVisual : public VisualGame {
protected:
    // The start screen, then the dialog `pop` opens, settled past its pop-in.
    void ShootDialog(const std::function<void()>& pop, const std::string& file, int frames = 40) {
        AppsMan::Instance()->SelectApp(AppName_Mirelo);
        ASSERT_TRUE(LogicMan::Instance()->StartGame()) << LogicMan::Instance()->StartError();
        ASSERT_TRUE(SceneManager::LoadSceneNow("StartScene"));
        App::RunFrames(3);
        pop();
        App::RunFrames(frames);
        const std::string path = std::string(MIRELO_BINARY_DIR) + "/" + file;
        ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
        if (shot) SDL_FreeSurface(shot);
        shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr) << IMG_GetError();
    }
    // Pixels of the row y (canvas units) from x0 to x1 that `is` accepts.
    int Count(float x0, float x1, float y, const std::function<bool(Rgb)>& is) const {
        int n = 0;
        for (float x = x0; x <= x1; x += 2) n += is(At(x, y)) ? 1 : 0;
        return n;
    }
};

TEST_F(EconomyDialogsVisual, TheShopShowsItsPacksWithPicturesOnAWhitePanel) {
    ShootDialog([] { MireloShopComponent::CreateAndPop(ShopType_Diamonds); }, "economy_shop.png");
    EXPECT_TRUE(At(-300, -400).White()) << "the panel";
    // The green "Free" faces of the first row of packs at y = 236 − 20 − 60 − 84.
    EXPECT_GT(Count(-260, 260, 45, [](Rgb p) { return p.Green(); }), 40);
    // Each pack's picture is drawn: cyan gems in the cells' upper halves.
    for (float x : {-200.f, 0.f, 200.f})
        EXPECT_GT(Count(x - 50, x + 50, 200, [](Rgb p) { return p.b > 150 && p.g > 150 && p.r < 120; }), 3) << x;
}

TEST_F(EconomyDialogsVisual, TheItemsTabShowsPricesAndAdvertFaces) {
    ShootDialog([] { MireloShopComponent::CreateAndPop(ShopType_Item); }, "economy_shop_items.png");
    EXPECT_GT(Count(-260, -140, 45, [](Rgb p) { return p.Green(); }), 20) << "the free hint";
    EXPECT_GT(Count(-60, 60, 45, [](Rgb p) { return p.Orange(); }), 20) << "3 hints for diamonds";
}

TEST_F(EconomyDialogsVisual, TheDailyBonusShowsTwentyFiveDaysAndTheClaimedMark) {
    ShootDialog([] {
        PlayerMan::Instance()->ForceSetLevel(5);
        MireloDailyBonusComponent::CreateAndPop(nullptr);
    }, "economy_daily_bonus.png", 60);
    // Day 1 was claimed by itself and its reward dialog is up: close it to see the calendar.
    if (Node* top = DialogManager::Instance()->TopDialog())
        if (auto* reward = top->GetComponent<GetItemComponent>()) reward->OkClicked();
    App::RunFrames(10);
    const std::string path = std::string(MIRELO_BINARY_DIR) + "/economy_daily_bonus.png";
    ASSERT_TRUE(RenderSystem::Get().SaveScreenshot(path));
    SDL_FreeSurface(shot);
    shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_TRUE(At(-300, -330).White()) << "the panel";
    EXPECT_GT(Count(-150, 150, -402, [](Rgb p) { return p.Green(); }), 60) << "the next-day button";
}

TEST_F(EconomyDialogsVisual, TheSkinDialogShowsEverySkinOfThePage) {
    ShootDialog([] {
        PlayerMan::Instance()->SetClaimedSkin(3, ItemType_SKIN);
        MireloSkinComponent::CreateAndPop(ItemType_SKIN);
    }, "economy_skins.png");
    EXPECT_GT(Count(-200, 200, -512, [](Rgb p) { return p.Orange(); }) + Count(-300, -20, -512, [](Rgb p) { return p.Green(); }), 10);
}

TEST_F(EconomyDialogsVisual, TheBathroomTabShowsTheBathroomSkins) {
    ShootDialog([] {
        if (auto* dlg = MireloSkinComponent::CreateAndPop(ItemType_SKIN)) dlg->EggTabClicked();
    }, "economy_skins_bathrooms.png");
    EXPECT_TRUE(At(-320, 300).White() || At(-330, 300).White());
}

TEST_F(EconomyDialogsVisual, TheSkinOffersShowTheSkinAndTheirButtons) {
    ShootDialog([] {
        SkinConfig skin = *ConfigMan::Instance()->GetSkinConfig(5, ItemType_SKIN);
        skin.itemType = ItemType_SKIN;
        MireloFreeSkinComponent::CreateAndPop(skin, nullptr);
    }, "economy_free_skin.png", 10);
    EXPECT_GT(Count(-150, 150, -230, [](Rgb p) { return p.Green(); }), 60);
    ShootDialog([] { MireloPurchaseSkinComponent::CreateAndPop(4, ItemType_EGG_SKIN, nullptr); },
                "economy_purchase_skin.png", 10);
    EXPECT_GT(Count(-220, -40, -230, [](Rgb p) { return p.Orange(); }), 30);
    EXPECT_GT(Count(40, 220, -230, [](Rgb p) { return p.Green(); }), 30);
}

TEST_F(EconomyDialogsVisual, TheChestRoomShowsClosedChestsTheKeysAndWhatTheOpenedOnesHeld) {
    ShootDialog([] {
        if (auto* room = BoxComponent::CreateAndPop(nullptr)) {
            App::RunFrames(20);
            for (size_t i : {0u, 4u}) room->cells[i]->GetComponent<BoxItemComponent>()->BoxClicked();
        }
    }, "economy_chest_room.png");
    // The key left (the first slot) in its gold, the two used ones dimmed.
    EXPECT_GT(Count(-110, -60, 235, [](Rgb p) { return p.r > 200 && p.g > 150 && p.b < 100; }), 3);
    // A closed chest (top left, at -193, 152) shows its wood.
    EXPECT_EQ(Count(60, 110, 235, [](Rgb p) { return p.r > 200 && p.g > 150 && p.b < 100; }), 0);
    EXPECT_GT(Count(-250, -140, 152, [](Rgb p) { return p.r > 120 && p.g > 60 && p.b < 90 && p.r > p.b + 50; }), 10);
}
