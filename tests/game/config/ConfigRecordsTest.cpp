/*
 * Checks the config records on their own, without the manager that loads them. The first part
 * turns JSON text into records and back, and pins down what happens to absent, null, unknown and
 * misplaced values. The rest sets fields by hand and checks what the records work out from them,
 * such as colours, picture names, sprites, scales and sizes. The sprite tests need the resource
 * root set first, because they load real pictures.
 */
#include "engine/resources/Resources.h"
#include "game/config/BallConfig.h"
#include "game/config/DailyBonusConfig.h"
#include "game/config/ElementConfig.h"
#include "game/config/ElementDetailConfig.h"
#include "game/config/ItemConfig.h"
#include "game/config/LevelConfig.h"
#include "game/config/LevelStorageData.h"
#include "game/config/PropConfig.h"
#include "game/config/ServerConfig.h"
#include "game/config/SkinConfig.h"
#include "game/config/StoreConfig.h"

#include <gtest/gtest.h>

namespace {

// Reads `text` as a T and writes it back.
template <class T>
std::string RoundTrip(const std::string& text) {
    // The record starts at its defaults, so a field that the reader misses shows up as a default
    // value in the returned text.
    T record;
    std::string error;
    // A failed read is recorded without stopping the helper, so the caller's comparison still runs
    // and prints the text that came out.
    EXPECT_TRUE(FromJsonText(text, record, &error)) << error;
    return ToJsonText(record);
}

}  // namespace

TEST(ConfigRecords, WriteTheirFieldsInDeclarationOrderAndReadBackTheSame) {
    // The function pointer lets one table hold record types that share no base class: each row
    // names the RoundTrip made for its own type.
    struct Case { std::string name; std::string text; std::string (*roundTrip)(const std::string&); };
    // Each text lists every field that the writer puts out, in its order and number format, such
    // as 2.0 for a whole float. A new or moved field in a record therefore needs the same change
    // here. An unset skin in a box is written as null.
    const std::vector<Case> cases = {
        {"LevelConfig",
         R"({"id":4,"width":36,"height":64,"bricks":[{"x":1,"y":2,"id":3,"r":1,"g":0}],)"
         R"("lineHints":[{"points":[{"x":-1.5,"y":2.0},{"x":0.25,"y":-3.0}],"id":1,"success":false}]})",
         RoundTrip<LevelConfig>},
        {"SkinConfig",
         R"({"id":2,"image":"skin_2","price":60,"type":0,"name":"Duck","enName":"Duck","itemType":2,)"
         R"("tailColor":"255#159#28","color":"255#255#255"})",
         RoundTrip<SkinConfig>},
        {"DailyBonusConfig", R"({"id":7,"type":2,"count":1,"extra":11,"image":""})", RoundTrip<DailyBonusConfig>},
        {"StoreConfig", R"({"id":3,"type":4,"count":3,"price":60.5,"image":"hint","popular":true,"name":"3 hints"})",
         RoundTrip<StoreConfig>},
        {"PropConfig", R"({"type":17,"image":"hint","unlockLevel":1,"desc":"Shows the lines"})", RoundTrip<PropConfig>},
        {"ServerConfig",
         R"({"debug":{"url":"a","port":"1","secret":""},"release":{"url":"","port":"","secret":""},)"
         R"("local":{"url":"","port":"","secret":""},"localprod":{"url":"","port":"","secret":""}})",
         RoundTrip<ServerConfig>},
        {"ElementDetailConfig",
         R"({"id":1,"type":2,"image":"tap","levelImage":"tap","rotation":90,"union":true,"width":4,"height":3,)"
         R"("flip":true,"production":true,"overlap":false,"offset":[0.5,0.5],"targetId":0,"prefix":"","prefab":"Tap"})",
         RoundTrip<ElementDetailConfig>},
        {"BrickStateConfig", R"({"id":1,"type":1,"image":"port_used"})", RoundTrip<BrickStateConfig>},
        {"ElementConfig",
         R"({"id":1,"image":"tap","prefab":"Mirelo/Prefabs/Pieces/Tap","color":false,"listScale":[0.5,0.25],)"
         R"("startScale":[1.0,1.0],"type":1,"sliced":false,"copyAlign":true,"maxScale":1.5})",
         RoundTrip<ElementConfig>},
        {"BallConfig", R"({"id":1,"type":2,"image":"bubble","name":"Bubble"})", RoundTrip<BallConfig>},
        {"LevelStorageData", R"({"width":36,"height":64,"bricks":[],"hints":[{"x":1,"y":2,"d":3}]})",
         RoundTrip<LevelStorageData>},
        {"ItemConfig", R"({"type":2,"count":1,"image":"skin_3","extra":3,"atlas":"SkinsUI"})", RoundTrip<ItemConfig>},
        {"BoxConfig", R"({"count":20,"type":1,"skinConfig":null})", RoundTrip<BoxConfig>},
    };
    for (const Case& c : cases) EXPECT_EQ(c.roundTrip(c.text), c.text) << c.name;
}

TEST(ConfigRecords, AbsentAndNullKeysKeepTheDefaultsAndUnknownKeysAreIgnored) {
    LevelConfig level;
    // A null list reads as if its key were absent, and the keys score and name, which the record
    // doesn't know, cause no failure. The null last argument shows that a caller may do without
    // the error text.
    ASSERT_TRUE(FromJsonText(R"({"id":3,"bricks":null,"lineHints":null,"score":12,"name":"x"})", level, nullptr));
    EXPECT_EQ(level.id, 3);
    EXPECT_EQ(level.width, 0);
    EXPECT_EQ(level.height, 0);
    EXPECT_TRUE(level.bricks.empty());
    EXPECT_TRUE(level.lineHints.empty());

    SkinConfig skin;
    ASSERT_TRUE(FromJsonText(R"({"id":5,"image":null,"initedColor":true})", skin, nullptr));
    EXPECT_EQ(skin.id, 5);
    EXPECT_EQ(skin.image, "");
    EXPECT_EQ(skin.enName, "");
    EXPECT_FALSE(skin.initedColor);  // a cache, never read from a table

    ElementDetailConfig detail;
    ASSERT_TRUE(FromJsonText("{}", detail, nullptr));
    // The member carries an underscore because union is a C++ keyword; in JSON the key is plain
    // union.
    EXPECT_FALSE(detail.union_);
    EXPECT_TRUE(detail.offset.empty());
}

TEST(ConfigRecords, AnythingButAnObjectIsNoRecord) {
    for (const char* text : {"[]", "3", "\"level\"", "null"}) {
        LevelConfig level;
        // A value other than the default, so the check after the failed read can tell an untouched
        // record from one that was reset.
        level.id = 8;
        std::string error;
        EXPECT_FALSE(FromJsonText(text, level, &error)) << text;
        EXPECT_EQ(level.id, 8) << text;
    }
}

TEST(SkinConfig, ParsesItsColourTextIntoFractions) {
    struct Case { const char* text; float r, g, b; };
    // Each part is divided by 255, so 128 becomes 0.50196. Out of range parts are clamped: 300
    // gives 1 and -5 gives 0. A part that is no number or is absent counts as 0, as in "12", which
    // gives 12 / 255 = 0.04706 red and nothing else. A fourth part is ignored.
    for (const Case& c : {Case{"255#128#0", 1.0f, 0.50196f, 0.0f}, Case{"0#0#0", 0, 0, 0},
                          Case{"58#252#122", 0.22745f, 0.98824f, 0.47843f}, Case{"300#-5#x", 1, 0, 0},
                          Case{"12", 0.04706f, 0, 0}, Case{"", 0, 0, 0}, Case{"255#255#255#9", 1, 1, 1}}) {
        const Color color = SkinConfig::ParseColor(c.text);
        EXPECT_NEAR(color.r, c.r, 1e-4f) << c.text;
        EXPECT_NEAR(color.g, c.g, 1e-4f) << c.text;
        EXPECT_NEAR(color.b, c.b, 1e-4f) << c.text;
        // The text has no say in alpha: even the case with four parts comes out fully opaque.
        EXPECT_EQ(color.a, 1.0f) << c.text;
    }
}

// The colour is parsed on the first call and kept, so a later change of the text has no effect on
// that record. Code that edits the text must do so before the first call.
TEST(SkinConfig, KeepsTheFirstParsedColourOfEachText) {
    SkinConfig skin;
    skin.tailColor = "255#128#0";
    skin.color = "0#0#255";
    EXPECT_NEAR(skin.GetTailColor().g, 0.50196f, 1e-4f);
    skin.tailColor = "0#0#0";
    // Red is still 1 from the first text 255#128#0; parsing the new text would give 0.
    EXPECT_NEAR(skin.GetTailColor().r, 1.0f, 1e-6f);  // cached
    EXPECT_TRUE(skin.initedTailColor);
    EXPECT_FALSE(skin.initedColor);  // each colour has its own cache
    EXPECT_EQ(skin.GetColor().b, 1.0f);
}

TEST(DailyBonusConfig, NamesItsPictureAndAtlasByRewardKind) {
    struct Case { int type; int extra; const char* image; const char* expectedImage; const char* expectedAtlas; };
    // Types 2 and 3 build the picture name from the extra number, so type 2 with extra 4 gives
    // skin_4 and the image field is passed over. All other types keep the image field. The atlas
    // is chosen separately: type 4 shares SkinsUI with 2 and 3 but keeps its own image.
    const Case cases[] = {
        {2, 4, "ignored", "skin_4", "SkinsUI"},   {3, 5, "ignored", "toilet_5", "SkinsUI"},
        {4, 1, "wall_1", "wall_1", "SkinsUI"},    {1, 0, "diamond", "diamond", "UI"},
        {17, 0, "hint", "hint", "UI"},            {29, 0, "tile", "tile", "UI"},
        {30, 0, "tile", "tile", "SquareUI"},      {31, 0, "tile", "tile", "SquareUI"},
        {34, 0, "tile", "tile", "SquareUI"},      {35, 0, "step_back", "step_back", "UI"},
    };
    for (const Case& c : cases) {
        DailyBonusConfig day;
        day.type = c.type;
        day.extra = c.extra;
        day.count = 3;
        day.image = c.image;
        EXPECT_EQ(day.GetImage(), c.expectedImage) << c.type;
        EXPECT_EQ(day.GetAtlas(), c.expectedAtlas) << c.type;
        // The item gets the picture and atlas already worked out, not the raw image field: for
        // type 2 with extra 4 it holds skin_4 and not the text "ignored".
        const ItemConfig item = day.CreateItemCfg();
        EXPECT_EQ(item.type, c.type);
        EXPECT_EQ(item.count, 3);
        EXPECT_EQ(item.extra, c.extra);
        EXPECT_EQ(item.image, c.expectedImage);
        EXPECT_EQ(item.atlas, c.expectedAtlas);
    }
}

TEST(BoxConfig, ShowsTheSpriteOfItsRewardKind) {
    // Sprites are looked up below the resource root, so it has to be set before the first
    // GetSprite.
    Resources::SetRoot(MIRELO_RESOURCE_DIR);
    SkinConfig skin;
    skin.id = 3;
    struct Case { int type; bool withSkin; const char* expected; };  // expected "": no sprite
    // Types 2 and 3 name their sprite after the skin's id, here 3, so without a skin there is
    // nothing to show. Type 35 has no sprite in a box, although it's a valid reward elsewhere.
    for (const Case& c : {Case{1, false, "Mirelo/UI#carrot"}, Case{2, true, "Mirelo/SkinsUI#skin_3"},
                          Case{3, true, "Mirelo/SkinsUI#toilet_3"}, Case{17, false, "Mirelo/UI#hint"},
                          Case{2, false, ""}, Case{35, false, ""}, Case{0, false, ""}}) {
        BoxConfig box;
        box.type = c.type;
        // The skin is optional and stays unset in the other cases, which is how type 2 comes to be
        // tested without one.
        if (c.withSkin) box.skinConfig = skin;
        const std::shared_ptr<Sprite> sprite = box.GetSprite();
        if (*c.expected == '\0') {
            EXPECT_EQ(sprite, nullptr) << c.type;
        } else {
            // Stops the test on a missing sprite, since its key is read next.
            ASSERT_NE(sprite, nullptr) << c.type;
            EXPECT_EQ(sprite->Key(), c.expected);
        }
    }
}

// A sprite's key is the prefixed atlas, a # and the picture name. The item chooses its atlas by a
// field, so changing the field changes the result of the next call.
TEST(ItemConfig, LoadsItsSpriteFromItsAtlasUnderThePrefix) {
    Resources::SetRoot(MIRELO_RESOURCE_DIR);
    ItemConfig item;
    item.atlas = "SquareUI";
    item.image = "tap";
    ASSERT_NE(item.GetSprite(), nullptr);
    EXPECT_EQ(item.GetSprite()->Key(), "Mirelo/SquareUI#tap");
    item.atlas = "";
    EXPECT_EQ(item.GetSprite(), nullptr);

    // A prop has no atlas field to set; its picture comes from the UI atlas.
    PropConfig prop;
    prop.image = "step_back";
    ASSERT_NE(prop.GetSprite(), nullptr);
    EXPECT_EQ(prop.GetSprite()->Key(), "Mirelo/UI#step_back");
}

// Fewer than two numbers can't make a pair, so lists of none or one give the neutral scale (1, 1),
// and a lone 2 isn't used for both axes. Numbers after the second are ignored: {0.5, 0.25, 9}
// gives (0.5, 0.25).
TEST(ElementConfig, ScalesAreThePairAtTheHeadOfTheList) {
    struct Case { std::vector<float> list; Vec2 expected; };
    for (const Case& c : {Case{{}, {1, 1}}, Case{{2}, {1, 1}}, Case{{2, 3}, {2, 3}}, Case{{0.5f, 0.25f, 9}, {0.5f, 0.25f}}}) {
        ElementConfig element;
        element.startScale = c.list;
        element.listScale = c.list;
        EXPECT_EQ(element.GetStartScale(), c.expected) << c.list.size();
        EXPECT_EQ(element.GetListScale(), c.expected) << c.list.size();
    }
}

// A size that is absent from a table reads as 0, so the getters raise everything below 1 to one
// cell and leave larger sizes alone. The raw fields keep what was read, so code that needs a
// usable size has to go through the getters.
TEST(ElementDetailConfig, SizesBelowTwoCellsCountAsOne) {
    struct Case { int size; int expected; };
    for (const Case& c : {Case{-3, 1}, Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{7, 7}}) {
        ElementDetailConfig detail;
        detail.width = c.size;
        detail.height = c.size;
        EXPECT_EQ(detail.GetWidth(), c.expected) << c.size;
        EXPECT_EQ(detail.GetHeight(), c.expected) << c.size;
        // The brick record follows the same rule for its width.
        BrickDetailConfig brick;
        brick.width = c.size;
        EXPECT_EQ(brick.GetWidth(), c.expected) << c.size;
    }
}

TEST(EditorRecords, CopiesAreIndependentAndCellsCompareByBothCoordinates) {
    // The values are x, y, id, rotation and g, in that order.
    BrickConfig brick{1, 2, 3, RotationType_Left, 5};
    BrickConfig copy = brick.Copy();
    // Only the copy is turned; the original must still face left, while g, which wasn't changed,
    // is the same in both.
    copy.r = RotationType_Up;
    EXPECT_EQ(brick.r, RotationType_Left);
    EXPECT_EQ(copy.g, 5);

    const BrickPos cell{3, 12};
    EXPECT_TRUE(cell.IsEqual(BrickPos{3, 12}));
    // The same numbers swapped, which a comparison of sums or of unordered values would wrongly
    // accept.
    EXPECT_FALSE(cell.IsEqual(BrickPos{12, 3}));
    EXPECT_FALSE(cell.IsEqual(BrickPos{3, 13}));
    EXPECT_TRUE(cell.Copy().IsEqual(cell));

    LineHint hint;
    hint.SetSuccess(true);
    EXPECT_TRUE(hint.IsSuccess());
}
