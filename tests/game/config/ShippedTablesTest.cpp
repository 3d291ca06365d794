/*
 * Checks the tables that ship with the game, not the manager's code: each test loads them as they
 * are and looks for content that the game couldn't use. It covers list sizes, numbering, pictures,
 * prices and rewards, prefab paths, and the absence of server data. A failure here usually calls
 * for a change in a JSON table or a picture atlas. Only the last test reads a file itself, because
 * loading mixes in the settings.
 */
#include "tests/game/config/ConfigFixture.h"

#include <fstream>
#include <sstream>

namespace {

// Looks the picture up in the same way as the game's prefixed atlases, with null meaning that the
// atlas has no such picture.
bool HasSprite(const std::string& atlas, const std::string& name) {
    return Resources::LoadSprite(AppConstant::GamePrefix + atlas, name) != nullptr;
}

}  // namespace

// Loads the shipped tables before each test, with no copy in between, so these tests must not
// write to them. The check in SetUp is fatal: if the load fails, the test body is skipped and the
// load error is the only thing reported.
class ShippedTables : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        ASSERT_TRUE(Man().Reload()) << Man().ReloadError();
    }
};

TEST_F(ShippedTables, LoadWithThePromisedSizes) {
    EXPECT_TRUE(errors.empty());
    EXPECT_GE(Man().levelConfigs.size(), 3u);
    EXPECT_GE(Man().skinConfigs.size(), 12u);
    EXPECT_GE(Man().skin2Configs.size(), 9u);
    EXPECT_GE(Man().dailyBonusList.size(), 25u);  // the dialog shows 25 days
    EXPECT_FALSE(Man().storeConfigList.empty());
    EXPECT_FALSE(Man().itemStoreConfigs.empty());
    EXPECT_LE(Man().itemStoreConfigs.size(), 9u);  // a shop page shows nine
    EXPECT_GE(Man().elementConfigs.size(), 10u);
    EXPECT_FALSE(Man().GetProductionElementDetails().empty());
    EXPECT_NE(Man().GetMaxStateConfig(), nullptr);
    EXPECT_FALSE(Man().ballConfigs.empty());
    // Looked up by type, not by position; both item types must have a prop record.
    for (int type : {17, 35}) EXPECT_NE(Man().GetPropItemConfig(type), nullptr) << type;
}

TEST_F(ShippedTables, NumberLevelsSkinsAndDaysByPosition) {
    // Levels and skins are fetched by position, yet their records also carry an id. The two agree
    // only if the record at index i has id i + 1, so a gap or a swapped pair in a table would make
    // them point at different records.
    for (size_t i = 0; i < Man().levelConfigs.size(); ++i) EXPECT_EQ(Man().levelConfigs[i].id, static_cast<int>(i + 1));
    for (size_t i = 0; i < Man().skinConfigs.size(); ++i) {
        EXPECT_EQ(Man().skinConfigs[i].id, static_cast<int>(i + 1));
        // A skin's item type is also the kind that selects its table: 2 for the first and 3 for
        // the second. A wrong number would send a lookup with it to the other table.
        EXPECT_EQ(Man().skinConfigs[i].itemType, 2);
    }
    for (size_t i = 0; i < Man().skin2Configs.size(); ++i) {
        EXPECT_EQ(Man().skin2Configs[i].id, static_cast<int>(i + 1));
        EXPECT_EQ(Man().skin2Configs[i].itemType, 3);
    }
    for (size_t i = 0; i < Man().dailyBonusList.size(); ++i)
        EXPECT_EQ(Man().dailyBonusList[i].id, static_cast<int>(i + 1));
    // Level 1 carries the solution line that drives the hand guide.
    ASSERT_FALSE(Man().levelConfigs[0].lineHints.empty());
    // A line needs at least two points to have a direction. The check before it is fatal because
    // the first hint is read here.
    EXPECT_GE(Man().levelConfigs[0].lineHints[0].points.size(), 2u);
}

TEST_F(ShippedTables, NameOnlySpritesThatExist) {
    // Each skin needs two pictures: the one named in its record and a preview named by number,
    // such as skin_3 or toilet_3 for id 3. The preview name isn't in the table, so adding a skin
    // means adding that picture as well.
    for (const auto& [skins, preview] : {std::pair{&Man().skinConfigs, "skin_"}, std::pair{&Man().skin2Configs, "toilet_"}})
        for (const SkinConfig& skin : *skins) {
            EXPECT_TRUE(HasSprite("SkinsUI", skin.image)) << skin.image;
            EXPECT_TRUE(HasSprite("SkinsUI", preview + std::to_string(skin.id))) << skin.id;
        }
    // Goes through GetAtlas and GetImage, since for skin rewards the picture name is built from
    // the extra number and the image field isn't used.
    for (const DailyBonusConfig& day : Man().dailyBonusList)
        EXPECT_TRUE(HasSprite(day.GetAtlas(), day.GetImage())) << "day " << day.id << ": " << day.GetImage();
    for (const auto* list : {&Man().storeConfigList, &Man().itemStoreConfigs})
        for (const StoreConfig& entry : *list) EXPECT_TRUE(HasSprite("UI", entry.image)) << entry.image;
    for (const PropConfig& prop : Man().itemConfigs) EXPECT_TRUE(HasSprite("UI", prop.image)) << prop.image;
    for (const ElementConfig& element : Man().elementConfigs) EXPECT_TRUE(HasSprite("SquareUI", element.image)) << element.image;
    // A piece has two pictures, and both must be in the atlas.
    for (const ElementDetailConfig& piece : Man().wormDetailConfigs) {
        EXPECT_TRUE(HasSprite("SquareUI", piece.image)) << piece.image;
        EXPECT_TRUE(HasSprite("SquareUI", piece.levelImage)) << piece.levelImage;
    }
    for (const BrickStateConfig& state : Man().brickStateConfigs) EXPECT_TRUE(HasSprite("SquareUI", state.image)) << state.image;
}

TEST_F(ShippedTables, MakeASensibleEconomy) {
    // A level pays about 5 diamonds: skins cost tens to a few hundred, a daily reward a few levels' worth.
    for (const auto* skins : {&Man().skinConfigs, &Man().skin2Configs})
        for (const SkinConfig& skin : *skins) {
            // The first skin is free of the price limits, because it's never bought.
            if (skin.id == 1) continue;  // worn from the start
            EXPECT_GE(skin.price, 20) << skin.name;
            EXPECT_LE(skin.price, 500) << skin.name;
        }
    // Random grants need skins that are not reward-only, beyond the first one.
    for (const auto* skins : {&Man().skinConfigs, &Man().skin2Configs})
        EXPECT_GE(std::count_if(skins->begin() + 1, skins->end(), [](const SkinConfig& s) { return s.type != SkinRewardType_Reward; }), 6);
    for (const DailyBonusConfig& day : Man().dailyBonusList) {
        EXPECT_GT(day.count, 0) << day.id;
        // Only type 1 rewards are capped at 100; for other kinds the count must just be above
        // zero.
        if (day.type == 1) {
            EXPECT_LE(day.count, 100) << day.id;
        }
        // For these types the extra number is a position in the skin table of the same kind. A
        // number past its end would promise a skin that doesn't exist.
        if (day.type == 2 || day.type == 3) {
            EXPECT_NE(Man().GetSkinConfig(day.extra, day.type), nullptr) << day.id;
        }
    }
    // The diamonds tab lists the free (advert) packs only: every shipped pack must be one.
    for (const StoreConfig& pack : Man().storeConfigList) {
        EXPECT_EQ(pack.type, StoreType_Diamonds) << pack.name;
        // A price of zero or less is what marks a pack as free.
        EXPECT_LE(pack.price, 0) << pack.name;
        EXPECT_GT(pack.count, 0) << pack.name;
    }
    for (const StoreConfig& item : Man().itemStoreConfigs) {
        // The item shop may hold only these three kinds, so a diamond pack placed in this table by
        // mistake is caught.
        EXPECT_TRUE(item.type == StoreType_Hint || item.type == StoreType_Memory || item.type == StoreType_StepBack) << item.name;
        EXPECT_LE(item.price, 300) << item.name;
    }
}

TEST_F(ShippedTables, PlacePiecesByThePieceTemplates) {
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // path begins with the pieces folder.
    for (const ElementConfig& element : Man().elementConfigs)
        EXPECT_EQ(element.prefab.rfind("Mirelo/Prefabs/Pieces/", 0), 0u) << element.prefab;
}

TEST_F(ShippedTables, CarryNoServerAddressOrSecret) {
    // The file is read directly, because the loaded record has its gaps filled from the settings
    // and couldn't show what the table itself contains.
    std::ifstream in(std::string(MIRELO_RESOURCE_DIR) + "/Mirelo/Config/ServerConfigs.json");
    std::stringstream text;
    text << in.rdbuf();
    ServerConfig shipped;
    ASSERT_TRUE(FromJsonText(text.str(), shipped, nullptr));
    // All four server kinds are checked, not just the one selected by the current server type.
    for (const ServerHttpConfig* kind : {&shipped.debug, &shipped.release, &shipped.local, &shipped.localprod}) {
        EXPECT_EQ(kind->url, "");
        EXPECT_EQ(kind->secret, "");
    }
    // The loaded record is the settings' one.
    EXPECT_EQ(Man().GetServerHttpConfig().url, Settings::Get("server_url"));
    // Compared with the settings and not with a fixed text, so the test holds on a machine where
    // these values are configured.
    EXPECT_EQ(Man().GetServerHttpConfig().secret, Settings::Get("server_secret"));
}
