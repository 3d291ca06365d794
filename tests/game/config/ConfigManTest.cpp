/*
 * Exercises the config manager from the outside: a test replaces table files with JSON text, calls
 * Reload, and then checks lookups, table addresses or the reported error. Every test starts on a
 * copy of the tables made in SetUp, so writing or removing a file has to come before the Reload
 * that should notice it. The lookups fall into two groups: levels and skins are found by their
 * place in the list, counted from 1, while most other records are found by a field. The failure
 * tests rely on the error text and the collected error log, both of which must name the table.
 */
#include "tests/game/config/ConfigFixture.h"

#include <fstream>
#include <sstream>

namespace {

// "Config/SkinConfigs" -> "SkinConfigs"
std::string FileName(const std::string& table) { return table.substr(std::string("Config/").size()); }

// The twelve tables whose absence must make Reload fail; the missing-table test goes through them
// one at a time, so a table added to the load belongs here too. The list is built on the first
// call, which keeps it independent of the order in which globals of other source files are set up.
const std::vector<std::string>& LoadedTables() {
    static const std::vector<std::string> tables = {
        ConfigMan::LEVEL_CONFIG,        ConfigMan::SKIN_CONFIGS,        ConfigMan::SKIN_2_CONFIGS,
        ConfigMan::STORE_CONFIGS,       ConfigMan::ELEMENT_CONFIGS,     ConfigMan::SERVER_CONFIGS,
        ConfigMan::DAILY_BONUS_CONFIGS, ConfigMan::WORM_DETAIL_CONFIGS, ConfigMan::STATE_STATE_CONFIGS,
        ConfigMan::ITEM_CONFIGS,        ConfigMan::BALL_CONFIGS,        ConfigMan::ITEM_STORE_CONFIGS};
    return tables;
}

// A level table whose ids differ from the positions, so a lookup by id field would show.
std::string LevelTable(int count, int firstId) {
    // With count 3 and firstId 101 the text holds ids 101, 102 and 103, all with width 36 and
    // height 64, so a test can tell an untouched record by its width.
    std::string text = "[";
    // The comma goes in front of each record but the first, because JSON allows none after the
    // last; a count of 0 gives a plain empty list.
    for (int i = 0; i < count; ++i)
        text += (i ? "," : "") + std::string("{\"id\":") + std::to_string(firstId + i) + ",\"width\":36,\"height\":64}";
    return text + "]";
}

// Takes the whole file as one string, so that two readings can be compared byte for byte.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// Base for the tests that change tables. The base class set-up runs first and the copy is taken
// after it, so each test begins with a full set of tables that it may overwrite or delete.
class ConfigManTest : public ConfigTest {
protected:
    void SetUp() override {
        ConfigTest::SetUp();
        UseTableCopy();
    }
};

// Thirty levels carry ids 101 to 130, so position 1 must give id 101 and position 30 id 130. If
// the lookup compared ids, positions 1, 2 and 30 would find nothing.
TEST_F(ConfigManTest, LevelLookupsGoByPositionNotById) {
    WriteTable("LevelConfigs", LevelTable(30, 101));
    ASSERT_TRUE(Man().Reload()) << Man().ReloadError();
    struct Case { int position; int expectedId; };  // 0: absent
    // Position 31 is one past the end, and 0 and -1 lie before the first; all three must give null
    // rather than read outside the list.
    for (const Case& c : {Case{1, 101}, Case{2, 102}, Case{30, 130}, Case{31, 0}, Case{0, 0}, Case{-1, 0}}) {
        LevelConfig* level = Man().GetLevelConfig(c.position, LevelListType_Normal, "a");
        if (c.expectedId == 0) {
            EXPECT_EQ(level, nullptr) << "position " << c.position;
        } else {
            // A fatal check, because the next line dereferences the pointer.
            ASSERT_NE(level, nullptr) << "position " << c.position;
            EXPECT_EQ(level->id, c.expectedId);
        }
    }
    // The highest level is the id 130 of the last record, not the number of records, which is 30.
    EXPECT_EQ(Man().GetMaxLevel(LevelListType_Normal), 130);
}

// The highest level never falls below 1, even with no levels at all. Level 1 is still absent then,
// so a caller that asks for the highest level must be ready for a null record.
TEST_F(ConfigManTest, AnEmptyLevelTableHasMaxLevelOne) {
    WriteTable("LevelConfigs", "[]");
    ASSERT_TRUE(Man().Reload());
    EXPECT_EQ(Man().GetMaxLevel(LevelListType_Normal), 1);
    EXPECT_EQ(Man().GetLevelConfig(1, LevelListType_Normal, "a"), nullptr);
}

TEST_F(ConfigManTest, LevelListsAndGroupsWithoutATableAnswerAsTheRulesSay) {
    WriteTable("LevelConfigs", LevelTable(5, 1));
    ASSERT_TRUE(Man().Reload());
    // Any group without a table of its own, and any kind outside Girl..Bat, reads the base table.
    for (const std::string group : {"a", "b", ""}) {
        // Addresses are compared, not contents: the getter has to hand out the manager's own list,
        // since a copy with equal records would lose any edit made through it.
        EXPECT_EQ(&Man().GetLevelConfigs(LevelListType_Normal, group), &Man().levelConfigs);
        EXPECT_EQ(&Man().GetFullLevelConfigs(LevelListType_Normal, group), &Man().levelConfigs);
    }
    // 7 lies outside the known list kinds, so this covers the fallback to the base table.
    EXPECT_EQ(&Man().GetFullLevelConfigs(static_cast<LevelListType>(7), "a"), &Man().levelConfigs);
    // The other lists are their own, empty, tables.
    EXPECT_EQ(&Man().GetFullLevelConfigs(LevelListType_Girl, "a"), &Man().levelGirlConfigs);
    EXPECT_EQ(&Man().GetLevelConfigs(LevelListType_Bat, "a"), &Man().levelBatConfigs);
    // Position 1 exists in the base table here, so null shows that an empty list of another kind
    // doesn't fall back to the base levels. Its highest level is 1, as for any empty list.
    EXPECT_EQ(Man().GetLevelConfig(1, LevelListType_Stone, "a"), nullptr);
    EXPECT_EQ(Man().GetMaxLevel(LevelListType_Water), 1);
}

// The record is matched by its id field, unlike GetLevelConfig, which goes by position. With ids 1
// to 3 the two agree, so the edited id 2 is read back at position 2.
TEST_F(ConfigManTest, SetLevelConfigReplacesTheSameIdInPlace) {
    WriteTable("LevelConfigs", LevelTable(3, 1));
    ASSERT_TRUE(Man().Reload());
    LevelConfig edited;
    edited.id = 2;
    edited.width = 12;
    // One hint line with the points (0, 1) and (0, 2), then its id and its success flag. The
    // second point's y of 2 is checked below to show that nested lists arrive with the record.
    edited.lineHints.push_back({{{0, 1}, {0, 2}}, 1, false});
    Man().SetLevelConfig(edited, LevelListType_Normal, "");

    // The size must stay 3: a replaced record isn't appended as well.
    ASSERT_EQ(Man().levelConfigs.size(), 3u);
    const LevelConfig* level = Man().GetLevelConfig(2, LevelListType_Normal, "a");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->width, 12);
    ASSERT_EQ(level->lineHints.size(), 1u);
    EXPECT_EQ(level->lineHints[0].points[1].y, 2);
    EXPECT_EQ(Man().levelConfigs[2].width, 36);  // its neighbours untouched
}

// An id that matches no record isn't kept. The new record goes to the end and gets the next
// number, which keeps ids in step with positions.
TEST_F(ConfigManTest, SetLevelConfigWithANewIdRenumbersAndAppends) {
    WriteTable("LevelConfigs", LevelTable(3, 1));
    ASSERT_TRUE(Man().Reload());
    // The table holds ids 1 to 3, so 0 is appended as 4 and 99 as 5. The second round also shows
    // that the number follows the table as it has grown, not as it was loaded.
    for (int id : {0, 99}) {
        LevelConfig fresh;
        fresh.id = id;
        fresh.width = 7;
        Man().SetLevelConfig(fresh, LevelListType_Normal, "");
    }
    ASSERT_EQ(Man().levelConfigs.size(), 5u);
    EXPECT_EQ(Man().levelConfigs[3].id, 4);
    EXPECT_EQ(Man().levelConfigs[4].id, 5);
    EXPECT_EQ(Man().levelConfigs[4].width, 7);
    EXPECT_EQ(Man().GetMaxLevel(LevelListType_Normal), 5);
}

TEST_F(ConfigManTest, SetLevelConfigEditsOnlyTheTableInMemory) {
    const std::string file = folder.path + "/Mirelo/Config/LevelConfigs.json";
    // Read before anything is loaded or edited, so the comparison below covers the reload as well
    // as the edit.
    const std::string before = ReadFile(file);
    ASSERT_TRUE(Man().Reload());
    const size_t count = Man().levelConfigs.size();
    // A record left at its defaults matches no loaded id and is therefore appended, which makes
    // the edit visible as one more level.
    LevelConfig fresh;
    Man().SetLevelConfig(fresh, LevelListType_Normal, "");
    ASSERT_EQ(Man().levelConfigs.size(), count + 1);

    EXPECT_EQ(ReadFile(file), before);
    ASSERT_TRUE(Man().Reload());  // and a reload drops the edit
    EXPECT_EQ(Man().levelConfigs.size(), count);
}

// The second argument selects the table and the first is a position in it. The second table has
// ids 7 and 8, so a lookup by id would miss where a lookup by position succeeds.
TEST_F(ConfigManTest, SkinLookupsPickTheTableOfTheKindAndGoByPosition) {
    WriteTable("SkinConfigs", R"([{"id":1,"image":"skin_1"},{"id":2,"image":"skin_2"},{"id":3,"image":"skin_3"}])");
    WriteTable("SkinConfigs_2", R"([{"id":7,"image":"toilet_1"},{"id":8,"image":"toilet_2"}])");
    ASSERT_TRUE(Man().Reload());

    EXPECT_EQ(&Man().GetSkinConfigs(3), &Man().skin2Configs);
    EXPECT_EQ(&Man().GetSkinConfigs(4), &Man().skin3Configs);
    // Only 3 and 4 have tables of their own; every other number tried here, negative ones
    // included, ends at the first skin table.
    for (int kind : {0, 1, 2, 17, 35, -1}) EXPECT_EQ(&Man().GetSkinConfigs(kind), &Man().skinConfigs) << kind;

    struct Case { int id; int kind; const char* image; };  // image nullptr: absent
    // Position 2 of kind 3 gives toilet_2 although that record's id is 8. Position 3 is past the
    // end there, though the same position exists for kind 2, so the bounds come from the chosen
    // table. Kind 4 has no records.
    for (const Case& c : {Case{1, 2, "skin_1"}, Case{3, 2, "skin_3"}, Case{4, 2, nullptr}, Case{0, 2, nullptr},
                          Case{2, 3, "toilet_2"}, Case{3, 3, nullptr}, Case{1, 4, nullptr}}) {
        SkinConfig* skin = Man().GetSkinConfig(c.id, c.kind);
        if (!c.image) {
            EXPECT_EQ(skin, nullptr) << c.id << "/" << c.kind;
        } else {
            ASSERT_NE(skin, nullptr) << c.id << "/" << c.kind;
            EXPECT_EQ(skin->image, c.image);
        }
    }
    // Without a kind the first skin table is used, with the same bounds: position 4 of three is
    // absent.
    ASSERT_NE(Man().GetSkinConfig(2), nullptr);
    EXPECT_EQ(Man().GetSkinConfig(2)->image, "skin_2");
    EXPECT_EQ(Man().GetSkinConfig(4), nullptr);
}

// The lookup returns a pointer into the table, so a write through it changes what later readers
// see. Position 2 is index 1 in the list.
TEST_F(ConfigManTest, RecordsHandedOutAreTheTablesOwn) {
    ASSERT_TRUE(Man().Reload());
    Man().GetSkinConfig(2)->itemType = 3;
    EXPECT_EQ(Man().skinConfigs[1].itemType, 3);
}

// Each table below repeats a key or leaves a gap in its keys, so a search by the wrong field or
// one that keeps the last match gives a different answer.
TEST_F(ConfigManTest, KeyLookupsReturnTheFirstMatchOrNothing) {
    WriteTable("DailyBonusConfigs", R"([{"id":1,"count":5},{"id":3,"count":7},{"id":3,"count":9}])");
    WriteTable("ItemConfigs", R"([{"type":17,"image":"hint"},{"type":35,"image":"step_back"},{"type":17,"image":"other"}])");
    WriteTable("ElementConfigs", R"([{"id":4,"image":"tap"},{"id":4,"image":"second"}])");
    // Ids and types don't overlap: ids are 1 to 3, types 8 and 9. A search by the wrong one of the
    // two fields finds nothing.
    WriteTable("WormConfigs", R"([{"id":1,"type":9,"production":true},{"id":2,"type":8},{"id":3,"type":9,"production":true}])");
    WriteTable("StateConfigs", R"([{"id":0,"image":"port"},{"id":5,"image":"port_used"}])");
    WriteTable("BallConfigs", R"([{"id":1,"type":2,"name":"first"},{"id":2,"type":2,"name":"second"}])");
    ASSERT_TRUE(Man().Reload()) << Man().ReloadError();

    ASSERT_NE(Man().GetDailyBonusConfig(3), nullptr);
    EXPECT_EQ(Man().GetDailyBonusConfig(3)->count, 7);
    EXPECT_EQ(Man().GetDailyBonusConfig(2), nullptr);  // by the id field, not by position
    // This one takes the last record, so it gives count 9, while the search for the same id 3
    // stops at the first match with count 7.
    EXPECT_EQ(Man().GetMaxDailyBonus()->count, 9);

    EXPECT_EQ(Man().GetPropItemConfig(17)->image, "hint");
    EXPECT_EQ(Man().GetPropItemConfig(1), nullptr);
    EXPECT_EQ(Man().GetElementConfig(4)->image, "tap");
    EXPECT_EQ(Man().GetElementConfig(1), nullptr);

    EXPECT_EQ(Man().GetElementDetailConfig(2)->type, 8);
    EXPECT_EQ(Man().GetElementDetailConfigByType(9)->id, 1);
    EXPECT_EQ(Man().GetElementDetailConfig(9), nullptr);
    EXPECT_EQ(Man().GetElementDetailConfigByType(1), nullptr);
    // The second record leaves the production flag out and so counts as not in production. The
    // other two come back in table order.
    const std::vector<ElementDetailConfig> production = Man().GetProductionElementDetails();
    ASSERT_EQ(production.size(), 2u);
    EXPECT_EQ(production[0].id, 1);
    EXPECT_EQ(production[1].id, 3);

    EXPECT_EQ(Man().GetBrickStateConfig(5)->image, "port_used");
    EXPECT_EQ(Man().GetBrickStateConfig(1), nullptr);
    // The last state record is the one with id 5, though the table has only two records.
    EXPECT_EQ(Man().GetMaxStateConfig()->id, 5);
    // Balls are found by type. Both records have type 2, so the first wins, and asking for 1 finds
    // nothing even though a record has that id.
    EXPECT_EQ(Man().GetBallConfig(2)->name, "first");
    EXPECT_EQ(Man().GetBallConfig(1), nullptr);
    EXPECT_EQ(Man().GetBrickDetailConfig(1), nullptr);
    EXPECT_EQ(Man().GetBrickDetailConfig(1, true), nullptr);
    EXPECT_TRUE(Man().GetCommonBrickConfigs().empty());
}

// There is no last record to point at, so the answer is null; reading the end of an empty list
// would be undefined behaviour.
TEST_F(ConfigManTest, LastEntryLookupsOfEmptyTablesAreAbsent) {
    WriteTable("DailyBonusConfigs", "[]");
    WriteTable("StateConfigs", "[]");
    ASSERT_TRUE(Man().Reload());
    EXPECT_EQ(Man().GetMaxDailyBonus(), nullptr);
    EXPECT_EQ(Man().GetMaxStateConfig(), nullptr);
}

// A group letter doesn't switch to another store list: "b" still gets the common list, by address,
// and the separate B list stays empty after a load.
TEST_F(ConfigManTest, StoreListsAreTheLoadedTablesWhateverTheGroup) {
    ASSERT_TRUE(Man().Reload());
    EXPECT_EQ(&Man().GetStoreConfigList("b"), &Man().storeConfigList);
    EXPECT_EQ(&Man().GetStoreItemConfigList(), &Man().itemStoreConfigs);
    EXPECT_TRUE(Man().storeBConfigList.empty());
}

// Each record is marked by a port equal to the server type that should select it: release is 0,
// debug 1, local 2 and localprod 3. The order in the text differs, so picking by position in the
// table would fail.
TEST_F(ConfigManTest, ServerRecordIsPickedByServerType) {
    WriteTable("ServerConfigs", R"({"debug":{"port":"1"},"release":{"port":"0"},"local":{"port":"2"},"localprod":{"port":"3"}})");
    ASSERT_TRUE(Man().Reload());
    struct Case { int serverType; const char* port; };
    // 7 and -1 belong to no server type and must end at the release record.
    for (const Case& c : {Case{0, "0"}, Case{1, "1"}, Case{2, "2"}, Case{3, "3"}, Case{7, "0"}, Case{-1, "0"}}) {
        // The type is global state that the getter reads when it's called, so changing it between
        // cases needs no new Reload.
        AppConstant::ServerType = static_cast<ServerType>(c.serverType);
        EXPECT_EQ(Man().GetServerHttpConfig().port, c.port) << "server type " << c.serverType;
    }
}

TEST_F(ConfigManTest, ServerAddressAndSecretComeFromTheSettings) {
    ScopedEnv url("MIRELO_SERVER_URL", "https://levels.example.test");
    ScopedEnv port("MIRELO_SERVER_PORT", nullptr);
    ScopedEnv secret("MIRELO_SERVER_SECRET", "from-settings");
    // A table value fills only what the settings leave empty; a secret in the table is never used.
    WriteTable("ServerConfigs", R"({"release":{"url":"http://table","port":"9000","secret":"table-secret"}})");
    ASSERT_TRUE(Man().Reload());

    // The table names only the release record. Its url and port win over the settings, while its
    // secret gives way to the one from the settings.
    const ServerHttpConfig& release = Man().serverConfig.release;
    EXPECT_EQ(release.url, "http://table");
    EXPECT_EQ(release.port, "9000");
    EXPECT_EQ(release.secret, "from-settings");
    // The table has no debug record, so all its fields come from the settings. The port is
    // compared with what Settings answers because the test sets no value for it.
    const ServerHttpConfig& debug = Man().serverConfig.debug;
    EXPECT_EQ(debug.url, "https://levels.example.test");
    EXPECT_EQ(debug.port, Settings::Get("server_port"));
    EXPECT_EQ(debug.secret, "from-settings");
    // Neither secret may turn up in any logged line, not even the one from the table that was
    // passed over.
    for (const std::string& line : logged) {
        EXPECT_EQ(line.find("table-secret"), std::string::npos) << line;
        EXPECT_EQ(line.find("from-settings"), std::string::npos) << line;
    }
}

TEST_F(ConfigManTest, AMissingTableIsReportedByName) {
    for (const std::string& table : LoadedTables()) {
        SCOPED_TRACE(table);
        // A fresh copy in each round; otherwise the table removed in the round before would still
        // be gone and the error would name the wrong file.
        UseTableCopy();
        ASSERT_TRUE(Man().Reload());
        // Counted after a good load and before the removal, to be compared with what is left after
        // the failed load.
        const size_t levels = Man().levelConfigs.size();
        RemoveTable(FileName(table));
        // Anything logged so far is dropped, so the count of one below belongs to the failing
        // Reload alone.
        errors.clear();

        EXPECT_FALSE(Man().Reload());
        // The table name already starts with its Config folder, so only the outer folder and the
        // extension are added.
        const std::string file = "Mirelo/" + table + ".json";
        EXPECT_NE(Man().ReloadError().find(file), std::string::npos) << Man().ReloadError();
        EXPECT_NE(Man().ReloadError().find("missing"), std::string::npos) << Man().ReloadError();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
        EXPECT_EQ(Man().levelConfigs.size(), levels);  // the tables loaded before stay whole
        EXPECT_FALSE(Man().skinConfigs.empty());
    }
}

TEST_F(ConfigManTest, AnInvalidTableIsReportedByName) {
    // Takes the bare file name as WriteTable does, without the folder.
    struct Case { std::string table; std::string text; };
    const std::vector<Case> cases = {
        {"SkinConfigs", "[{\"id\": 1,"},                   // cut short
        {"SkinConfigs", "{\"id\": 1}"},                    // a record where a list belongs
        {"DailyBonusConfigs", R"([{"id": "one"}])"},       // a field of the wrong type
        {"LevelConfigs", R"([{"id": 1, "lineHints": [{"points": [[0, 1]]}]}])"},  // a point that is no record
        {"ServerConfigs", "[]"},                           // a list where one record belongs
        {"WormConfigs", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + ": " + c.text);
        // Restores the tables broken by earlier cases, so only the current one is at fault.
        UseTableCopy();
        WriteTable(c.table, c.text);
        errors.clear();
        EXPECT_FALSE(Man().Reload());
        EXPECT_NE(Man().ReloadError().find("Mirelo/Config/" + c.table + ".json"), std::string::npos)
            << Man().ReloadError();
        // One broken table gives one logged error, with no follow-up errors from the tables after
        // it.
        EXPECT_EQ(errors.size(), 1u);
    }
}

// Values outside their field's range, or no member of the type they stand for, stop the load with the
// table and the field named: they used to wrap, turn undefined, or reach the drawing code as NaN.
TEST_F(ConfigManTest, AValueOutOfItsFieldsRangeIsALoadErrorNamingTheField) {
    // The field text is only a part of the expected message: a path to the value, in some cases
    // with the record's index or the start of the explanation.
    struct Case {
        std::string table, text, field;
    };
    // 2147483648 is one more than a 32-bit int can hold. 1e300 is beyond the float range, whereas
    // 1e19 fits a float and is refused all the same. 2147483647 is a valid int but no item type,
    // so the type check is separate from the range check.
    const std::vector<Case> cases = {
        {"LevelConfigs", R"([{"id": 1e20, "width": 36, "height": 64}])", "id: the number"},
        {"LevelConfigs", R"([{"id": 1, "width": 2147483648, "height": 64}])", "width: the number"},
        {"LevelConfigs", R"([{"id": 1, "lineHints": [{"points": [{"x": 1e300, "y": 0}]}]}])", "lineHints.points.x"},
        {"LevelConfigs", R"([{"id": 1, "lineHints": [{"points": [{"x": 1e19, "y": 0}]}]}])", "[0].lineHints.points"},
        {"ItemConfigs", R"([{"type": 99, "image": "hint"}])", "[0].type: 99 is no item type"},
        {"DailyBonusConfigs", R"([{"id": 1, "type": 2147483647, "count": 1}])", "[0].type: 2147483647 is no item type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table + ": " + c.text);
        UseTableCopy();
        WriteTable(c.table, c.text);
        EXPECT_FALSE(Man().Reload());
        const std::string& error = Man().ReloadError();
        EXPECT_NE(error.find("Mirelo/Config/" + c.table + ".json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

// A failed load must not stick: once the table is back, the next Reload succeeds, drops the old
// message and fills the balls again.
TEST_F(ConfigManTest, AGoodReloadAfterABrokenOneClearsTheError) {
    RemoveTable("BallConfigs");
    ASSERT_FALSE(Man().Reload());
    UseTableCopy();
    EXPECT_TRUE(Man().Reload());
    EXPECT_EQ(Man().ReloadError(), "");
    EXPECT_FALSE(Man().ballConfigs.empty());
}
