/*
 * Exercises the player record from first start through change, storage and reload. Most tests
 * follow one path: put text into the preference store or change the record through the manager,
 * restart, then compare the manager's answers with the stored JSON. Loading has three outcomes: a
 * readable record is completed with defaults, a damaged field is replaced alone, and an unreadable
 * record is set aside under a backup key while a new one takes its place. The manager reads the
 * store only when it loads, so a prepared record must be written before the restart, and a restart
 * ends the manager behind earlier pointers.
 */
#include "engine/platform/Log.h"
#include "game/player/ClearPlayerPreb.h"
#include "tests/game/player/PlayerFixture.h"

#include <gmock/gmock.h>
#include <sqlite3.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Collects the log lines written while it lives.
class LogCapture {
public:
    // The observer holds a pointer to this object, so the object has to stay where it is until the
    // destructor removes the observer by its id.
    LogCapture() : id_(Log::AddObserver([this](LogLevel, const std::string& line) { lines.push_back(line); })) {}
    ~LogCapture() { Log::RemoveObserver(id_); }
    // Joins the lines so that one substring check covers everything logged, which matters most for
    // checks that something is absent.
    std::string All() const {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }
    std::vector<std::string> lines;

private:
    int id_;
};

// The index of the first differing character, or -1 when `text` begins with `prefix`.
long FirstDifference(const std::string& text, const std::string& prefix) {
    // A text that ends early differs at its own end: "ab" against the prefix "abc" gives 2.
    // Characters beyond the prefix are ignored.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (i >= text.size() || text[i] != prefix[i]) return static_cast<long>(i);
    return -1;
}

TEST_F(PlayerTest, AFirstStartMakesANewPlayerAndStoresNothingUntilTheFirstChange) {
    PlayerMan* man = Player();
    const PlayerInfo& p = man->player;
    EXPECT_EQ(p.level, 1);
    EXPECT_EQ(p.diamonds, 0);
    EXPECT_EQ(p.createDt, now);
    EXPECT_EQ(man->GetItemCount(ItemType_HINT), 1);
    EXPECT_EQ(man->GetItemCount(ItemType_STEP_BACK), 3);
    for (ItemType kind : {ItemType_SKIN, ItemType_EGG_SKIN, ItemType_WALL_SKIN}) {
        EXPECT_TRUE(man->HasSkin(1, kind)) << kind;
        EXPECT_FALSE(man->HasSkin(2, kind)) << kind;
        EXPECT_EQ(man->GetCurrentSkinId(kind), 1) << kind;
    }
    // A new player starts with the hint already marked as used on level 1, and on that level only.
    EXPECT_TRUE(man->IsItemUse(ItemType_HINT, LevelListType_Normal, 1));
    EXPECT_FALSE(man->IsItemUse(ItemType_HINT, LevelListType_Normal, 2));
    EXPECT_EQ(p.energyCount, 5);
    // The unlimited energy of a new player lasts 30,000,000 ms, which is 500 minutes. From the
    // fixture's clock at 1,700,000,000,000 it ends at 1,700,030,000,000, the number expected in
    // the stored text below.
    EXPECT_EQ(p.unlimitedEnergyEndTime, now + 30'000'000);
    // Up to here the new player exists in memory only.
    EXPECT_FALSE(Prefs::HasKey(PlayerMan::PLAYER_KEY));

    // Adding zero changes no balance but still writes, so it brings out the untouched new record.
    man->AddDiamonds(0, "", "", 0, false);
    const std::string stored = Stored();
    // Fixes the order of the keys, the names used for enum keys, and which empty values are
    // written as null and which as {} or [].
    const std::string begins =
        R"({"level":1,"diamonds":0,"interstitialAdCount":0,"rewardedAdCount":0,"createDt":1700000000000,)"
        R"("currentKeyCount":0,"keyCollectedMap":null,"itemMap":{"HINT":1,"STEP_BACK":3},"randomSkinCount":0,)"
        R"("randomSkin2Count":0,"skinGuided":false,"lastWheelTime":0,)"
        R"("allSkinMap":{"SKIN":{"1":true},"EGG_SKIN":{"1":true},"WALL_SKIN":{"1":true}},"skinTimeMap":{},)"
        R"("currentSkinMap":{"SKIN":1,"EGG_SKIN":1,"WALL_SKIN":1},"levelCountMap":{},"starCountMap":{},)"
        R"("clickedSkin":false,"clickedEggSkin":false,"abTest":{},"rated":false,"playerName":null,)"
        R"("playerEmail":null,"playerId":0,"token":null,"fbId":null,"likedMap":{},"playedChallengeList":[],)"
        R"("clamedBindFBReward":false,"darkMode":false,"itemUseDict":{"HINT":{"1":true},"STEP_BACK":{}},)";
    // Reports the position of the first mismatch, which is easier to find than a difference
    // between two long texts.
    EXPECT_EQ(FirstDifference(stored, begins), -1) << stored;
    EXPECT_THAT(stored, HasSubstr(R"("energyCount":5,"unlimitedEnergyEndTime":1700030000000,)"));
    EXPECT_TRUE(stored.ends_with(R"("unlockStageMap":{},"stageLevelMap":{},"stageLevelStarMap":{},)"
                                 R"("disable3StarTips":false,"showedMultiLineGuide":false})"))
        << stored;
    // The record is written without spaces or line breaks; none of a new player's values contains
    // one.
    EXPECT_EQ(stored.find_first_of(" \n\t"), std::string::npos);
}

TEST_F(PlayerTest, AStoredRecordReadsMissingKeysAsTheConstructorValuesAndIsRepaired) {
    struct Case {
        const char* stored;
        int level, diamonds, stepBacks, hints;
    };
    // Missing values do not match those of a new player: an absent balance reads as 100, not 0,
    // and absent hints as 0, not 1. Missing step-backs are filled up to 3, but a stored 0 stays 0.
    // A negative balance is kept, and neither an unknown key nor a numeric item key spoils the
    // record.
    const Case cases[] = {
        {R"({})", 1, 100, 3, 0},
        {R"({"level":7})", 7, 100, 3, 0},
        {R"({"diamonds":5,"someFutureKey":[1,2]})", 1, 5, 3, 0},
        {R"({"itemMap":{"HINT":2}})", 1, 100, 3, 2},
        {R"({"itemMap":{"HINT":2,"STEP_BACK":0}})", 1, 100, 0, 2},
        {R"({"diamonds":-20,"level":40,"itemMap":{"STEP_BACK":9,"18":4}})", 40, -20, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(Prefs::SetString(PlayerMan::PLAYER_KEY, c.stored));
        PlayerMan* man = RestartAndLoad();
        EXPECT_EQ(man->GetLevel(), c.level);
        EXPECT_EQ(man->GetDiamonds(), c.diamonds);
        EXPECT_EQ(man->GetItemCount(ItemType_STEP_BACK), c.stepBacks);
        EXPECT_EQ(man->GetItemCount(ItemType_HINT), c.hints);
        // An old record without the key reads -1, which keeps it apart from a new player, who
        // starts with 5.
        EXPECT_EQ(man->player.energyCount, -1);
        EXPECT_EQ(man->GetStageLevel(LevelListType_Girl), 1);
        // GetGroup falls back to "a" when no group is stored, while GetRealGroup shows that none
        // is.
        EXPECT_EQ(man->GetGroup(ABTestType_Level), "a");
        EXPECT_EQ(man->GetRealGroup(ABTestType_Level), "");
        // The repair gives every map an operation relies on, so changes work on old records too.
        man->SetItemUse(ItemType_HINT, LevelListType_Girl, 5, true);
        man->SetTrySkinId(3, ItemType_SKIN);
        EXPECT_TRUE(man->IsItemUse(ItemType_HINT, LevelListType_Girl, 5));
        // Level 5 of the Girl list is stored as 10005, while level 1 of the Normal list is stored
        // as plain 1, so equal level numbers in the two lists do not collide.
        EXPECT_THAT(Stored(), HasSubstr(R"("HINT":{"10005":true})"));
        // Filling in missing keys is not damage, so nothing is set aside.
        EXPECT_FALSE(Prefs::HasKey(PlayerMan::PLAYER_BACKUP_KEY));
    }
}

// Writes `key` as a blob of `bytes` straight into the store, as another program might.
void StoreBlob(const std::string& dbPath, const std::string& key, const std::string& bytes) {
    // Opens a second connection to the same database file, because the value has to get in without
    // passing through Prefs, which stores text.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", -1, &s, nullptr),
              SQLITE_OK);
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the bind, so the statement does not
    // depend on the caller's strings.
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    // Binding as a blob decides the stored type. SQLite does not convert a blob to text, whatever
    // the column's declared type.
    sqlite3_bind_blob(s, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST_F(PlayerTest, AnUnreadableRecordIsKeptAsideAndTheGameStartsWithANewOne) {
    // Four ways to be unreadable: text cut off, an array where an object belongs, null, and
    // nesting too deep to accept. Three of them carry a token that must not get into the log.
    const char* broken[] = {
        R"({"level":12,"token":"tok-123456","diamonds")",      // cut off mid-write
        R"([12,"tok-123456"])",
        R"(null)",
        R"({"level":12,"token":"tok-123456","deep":[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]})",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(Prefs::SetString(PlayerMan::PLAYER_KEY, text));
        // Clears the copy left by the previous round, so that the check below sees this round's
        // copy.
        Prefs::DeleteKey(PlayerMan::PLAYER_BACKUP_KEY);
        LogCapture log;
        PlayerMan* man = RestartAndLoad();
        EXPECT_EQ(Prefs::GetString(PlayerMan::PLAYER_BACKUP_KEY), text);
        EXPECT_EQ(man->GetLevel(), 1);
        EXPECT_EQ(man->GetDiamonds(), 0);
        EXPECT_THAT(log.All(), HasSubstr("player record unreadable"));
        EXPECT_THAT(log.All(), Not(HasSubstr("tok-123456")));
        // The new record replaced the damaged one, so the next start reads it without a fallback.
        man->AddDiamonds(7, "", "", 0, false);
        // The second restart reads the new record. The damaged text must still be in the backup
        // afterwards, not replaced by a later load.
        PlayerMan* again = RestartAndLoad();
        EXPECT_EQ(again->GetDiamonds(), 7);
        EXPECT_EQ(Prefs::GetString(PlayerMan::PLAYER_BACKUP_KEY), text);
    }
}

// A valid record stored as a blob is not "no record": it is kept aside whole before the new record
// replaces it (the first win used to overwrite it silently).
TEST_F(PlayerTest, ARecordStoredAsABlobIsKeptAsideNotOverwritten) {
    // The content would be readable as text; only its storage type is wrong, so level 1 after
    // loading shows that the type alone decides.
    const std::string record = R"({"level":12,"diamonds":340})";
    StoreBlob(PrefsPath(), PlayerMan::PLAYER_KEY, record);
    LogCapture log;
    PlayerMan* man = RestartAndLoad();
    EXPECT_EQ(man->GetLevel(), 1);
    EXPECT_THAT(log.All(), HasSubstr("player record unreadable (stored as another type than text)"));
    // The copy keeps the type it was found with: the backup key exists but does not hold text.
    EXPECT_FALSE(Prefs::HoldsText(PlayerMan::PLAYER_BACKUP_KEY));
    ASSERT_TRUE(Prefs::HasKey(PlayerMan::PLAYER_BACKUP_KEY));
    // This is the first write of the new record, the moment at which the old one would be lost
    // without the backup.
    man->SetLevel(2);
    EXPECT_TRUE(Prefs::HasKey(PlayerMan::PLAYER_BACKUP_KEY));
    EXPECT_THAT(Stored(), HasSubstr(R"("level":2)"));
}

// One damaged field costs that field: it takes its default, the warning names it, everything else of
// the record is kept and nothing is set aside.
TEST_F(PlayerTest, ADamagedFieldCostsOnlyThatField) {
    struct Case {
        const char* field;   // spliced into a record of level 12 and 340 diamonds
        const char* warning;
        int level, diamonds;
    };
    // A spliced level or diamonds key is the second one of that name in the text, and the later
    // one counts. A value of the wrong type or range falls back to the default, so diamonds at
    // 2147483648, one past the 32-bit maximum, become 100 and not 340. Level 0 or -7 is raised to
    // 1 and an item count of -4 to 0, each with a warning that names the old value.
    const Case cases[] = {
        {R"("darkMode":1)", "field darkMode", 12, 340},
        {R"("level":"twelve")", "field level", 1, 340},
        {R"("level":1e20)", "field level", 1, 340},
        {R"("level":0)", "field level was 0, set to 1", 1, 340},
        {R"("level":-7)", "field level was -7, set to 1", 1, 340},
        {R"("diamonds":2147483648)", "field diamonds", 12, 100},
        {R"("itemMap":{"HINT":-4})", "field itemMap was -4, raised to 0", 12, 340},
        {R"("itemMap":{"LASER":1})", "field itemMap", 12, 340},
        {R"("allSkinMap":{"SKIN":{"one":true}})", "field allSkinMap", 12, 340},
        {R"("createDt":-9223372036854775807)", "field createDt", 12, 340},
        {R"("playedChallengeList":[1,2.5e10])", "field playedChallengeList", 12, 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The field sits in the middle so that values both before and after it must survive the
        // damage.
        const std::string text = std::string(R"({"level":12,"diamonds":340,)") + c.field +
                                 R"(,"playerName":"Ana","rated":true,"token":"tok-123456"})";
        ASSERT_TRUE(Prefs::SetString(PlayerMan::PLAYER_KEY, text));
        Prefs::DeleteKey(PlayerMan::PLAYER_BACKUP_KEY);
        LogCapture log;
        PlayerMan* man = RestartAndLoad();
        EXPECT_EQ(man->GetLevel(), c.level);
        EXPECT_EQ(man->GetDiamonds(), c.diamonds);
        EXPECT_EQ(man->player.playerName, "Ana");
        EXPECT_TRUE(man->player.rated);
        // Holds even in the rounds that damage the item map or give it only a hint entry: the
        // step-backs are filled in again.
        EXPECT_EQ(man->GetItemCount(ItemType_STEP_BACK), 3);
        EXPECT_TRUE(man->HasSkin(1, ItemType_SKIN));
        EXPECT_THAT(log.All(), HasSubstr(c.warning));
        // A damaged field gets a warning of its own and must not take the path for an unreadable
        // record.
        EXPECT_THAT(log.All(), Not(HasSubstr("unreadable")));
        EXPECT_THAT(log.All(), Not(HasSubstr("tok-123456")));
        EXPECT_FALSE(Prefs::HasKey(PlayerMan::PLAYER_BACKUP_KEY));
        // The repaired record is what the next change stores; the player plays on from it.
        man->AddDiamonds(1, "", "", 0, false);
        // Stores the repaired balance plus one and loads it again, so 340 becomes 341 and the
        // fallback of 100 becomes 101.
        EXPECT_EQ(RestartAndLoad()->GetDiamonds(), c.diamonds + 1);
    }
}

TEST_F(PlayerTest, BalancesAndCountsStopAtTheirEndsInsteadOfWrapping) {
    PlayerMan* man = Player();
    man->AddDiamonds(2'147'483'000, "", "", 0, false);
    // The sum would be 2,147,485,000, above the 32-bit maximum of 2,147,483,647, so the balance
    // stops there.
    man->AddDiamonds(2'000, "", "", 0, false);
    EXPECT_EQ(man->GetDiamonds(), 2'147'483'647);
    // A new player already has one hint, so adding the maximum goes over by exactly one.
    man->AddItem(ItemType_HINT, 2'147'483'647);
    EXPECT_EQ(man->GetItemCount(ItemType_HINT), 2'147'483'647);
    man->player.rewardedAdCount = 2'147'483'647;
    man->AddRewardedAdCount();
    EXPECT_EQ(man->player.rewardedAdCount, 2'147'483'647);
    // The capped values must also survive a load, where a number out of range would be replaced by
    // its default.
    PlayerMan* again = RestartAndLoad();
    EXPECT_EQ(again->GetDiamonds(), 2'147'483'647);
    EXPECT_EQ(again->GetItemCount(ItemType_HINT), 2'147'483'647);
}

TEST_F(PlayerTest, SetLevelOnlyRaisesAndWritesOnlyWhenItDoes) {
    PlayerMan* man = Player();
    man->SetLevel(5);
    EXPECT_EQ(man->GetLevel(), 5);
    // Replaces the stored record with a word no write would produce. As long as it is still there,
    // nothing has been written.
    ASSERT_TRUE(Prefs::SetString(PlayerMan::PLAYER_KEY, "marker"));
    man->SetLevel(3);
    man->SetLevel(5);
    EXPECT_EQ(man->GetLevel(), 5);
    EXPECT_EQ(Stored(), "marker");
    // Unlike SetLevel this may lower the level. It also writes the whole record over the marker,
    // which the restart below needs in order to find a readable record.
    man->ForceSetLevel(3);
    EXPECT_EQ(man->GetLevel(), 3);
    EXPECT_EQ(RestartAndLoad()->GetLevel(), 3);

    // The restart ended the previous manager, so the pointer has to be fetched again before it is
    // used.
    man = Player();
    // Stage level 1 is what an absent entry reads as, so setting it raises nothing and stores no
    // entry.
    man->SetStageLevel(LevelListType_Girl, 1);
    EXPECT_FALSE(Stored().find("\"Girl\"") != std::string::npos);
    man->SetStageLevel(LevelListType_Girl, 4);
    // Stage levels only rise as well: 2 after 4 leaves 4.
    man->SetStageLevel(LevelListType_Girl, 2);
    EXPECT_EQ(man->GetStageLevel(LevelListType_Girl), 4);
    EXPECT_THAT(Stored(), HasSubstr(R"("stageLevelMap":{"Girl":4})"));
}

TEST_F(PlayerTest, EveryChangeIsInTheStoreWhenTheOperationReturns) {
    PlayerMan* man = Player();
    // The changes build on each other and run in this order, all on the same record; the totals
    // checked after the reload depend on every one of them.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"AddDiamonds", [&] { man->AddDiamonds(250); }},
        {"AddItem", [&] { man->AddItem(ItemType_HINT, 4); }},
        {"UseItem", [&] { man->UseItem(ItemType_STEP_BACK); }},
        {"SetItem", [&] { man->SetItem(ItemType_REMEMBER, 2); }},
        {"SetItemUse", [&] { man->SetItemUse(ItemType_STEP_BACK, LevelListType_Normal, 8, true); }},
        {"SetClaimedSkin", [&] { man->SetClaimedSkin(4, ItemType_EGG_SKIN); }},
        {"SetCurrentSkinId", [&] { man->SetCurrentSkinId(4, ItemType_EGG_SKIN, false); }},
        {"SetTrySkinId", [&] { man->SetTrySkinId(6, ItemType_SKIN); }},
        {"SetGroup", [&] { man->SetGroup(ABTestType_Level, "b"); }},
        {"UpdatePlayerName", [&] { man->UpdatePlayerName("Ann", "ann@example.org", "fb1", "tok-777777"); }},
        {"UpdatePlayerId", [&] { man->UpdatePlayerId(42); }},
        {"SetLastClaimDailyBonusId", [&] { man->SetLastClaimDailyBonusId(3); }},
        {"SetRated", [&] { man->SetRated(); }},
        {"AddRewardedAdCount", [&] { man->AddRewardedAdCount(); }},
        {"SetPlayedChallenge", [&] { man->SetPlayedChallenge(77); }},
        {"SetSkinTime", [&] { man->SetSkinTime(ItemType_SKIN, 3); }},
        {"AddUnlimtedEnergyTime", [&] { man->AddUnlimtedEnergyTime(60); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        // Compares the whole record rather than the changed field, directly after the call and
        // without running a frame, so a write put off until later would fail here.
        EXPECT_EQ(Stored(), ToJsonText(man->player)) << name;
    }

    // A new process on the reopened store sees all of it.
    const std::string before = ToJsonText(man->player);
    // Closing and reopening the database makes sure the values come from the file and not from
    // anything the old connection or manager still held.
    App::Shutdown();
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(PrefsPath()));
    SceneManager::CreateEmptyScene("Test");
    PlayerMan* back = Player();
    EXPECT_EQ(back->GetDiamonds(), 250);
    // One hint from the start and four added make 5; three step-backs less the one used make 2.
    EXPECT_EQ(back->GetItemCount(ItemType_HINT), 5);
    EXPECT_EQ(back->GetItemCount(ItemType_STEP_BACK), 2);
    EXPECT_EQ(back->GetItemCount(ItemType_REMEMBER), 2);
    EXPECT_TRUE(back->IsItemUse(ItemType_STEP_BACK, LevelListType_Normal, 8));
    EXPECT_TRUE(back->HasSkin(4, ItemType_EGG_SKIN));
    EXPECT_EQ(back->GetCurrentSkinId(ItemType_EGG_SKIN), 4);
    EXPECT_EQ(back->GetTrySkinId(ItemType_SKIN), 6);
    EXPECT_EQ(back->GetGroup(ABTestType_Level), "b");
    EXPECT_EQ(back->GetPlayerName(), "Ann");
    EXPECT_EQ(back->player.token, "tok-777777");
    EXPECT_EQ(back->GetPlayerId(), 42);
    EXPECT_EQ(back->player.lastClaimDailyBonusId, 3);
    EXPECT_EQ(back->player.lastClaimDailyBonusTime, now);
    EXPECT_TRUE(back->player.rated);
    EXPECT_EQ(back->player.rewardedAdCount, 1);
    EXPECT_TRUE(back->IsPlayedChallenge(77));
    // The skin time reaches 43,200,000 ms, or 12 hours, past the current clock.
    EXPECT_EQ(back->GetSkinTime(ItemType_SKIN, 3), now + 43'200'000);
    // The 60 passed above are seconds: 60,000 ms on top of the 30,000,000 a new player starts
    // with. The time is added to the running end, not counted from now.
    EXPECT_EQ(back->player.unlimitedEnergyEndTime, now + 30'060'000);
    EXPECT_EQ(ToJsonText(back->player), before);
}

TEST_F(PlayerTest, ChangesDispatchTheirEventsAfterTheWrite) {
    PlayerMan* man = Player();
    EventRecorder* rec = EventRecorder::Listen({"UpdateDiamonds", "UpdateItem", "UpdateSkin"});

    man->AddDiamonds(30);
    man->AddDiamonds(-12, "skin", "skin_3", 1, true);
    // A change of zero is announced too, with an unchanged balance of 18 and a delta of 0.
    man->AddDiamonds(0);
    ASSERT_EQ(rec->heard.size(), 3u);
    EXPECT_EQ(rec->heard[0].diamonds, 30);
    EXPECT_EQ(rec->heard[0].delta, 30);
    EXPECT_EQ(rec->heard[1].diamonds, 18);
    EXPECT_EQ(rec->heard[1].delta, -12);
    EXPECT_EQ(rec->heard[2].diamonds, 18);
    EXPECT_EQ(rec->heard[2].delta, 0);
    // The recorder asks the manager for the balance inside the handler, so equality shows that the
    // record was already updated when the event went out.
    for (const auto& h : rec->heard) EXPECT_EQ(h.balanceSeen, h.diamonds);
    EXPECT_THAT(Effects(), ElementsAre("Sounds/add_diamonds"));   // only a gain with audio plays
    EXPECT_EQ(bridge->CallsOf("vibrateShort").size(), 1u);

    // Starts the list afresh so that the names below belong only to the item and skin calls.
    rec->heard.clear();
    man->SetItem(ItemType_HINT, 1);
    EXPECT_TRUE(man->UseItem(ItemType_HINT));
    EXPECT_FALSE(man->UseItem(ItemType_HINT));            // none left: nothing changes, no event
    man->AddItem(ItemType_HINT, 2);
    man->SetCurrentSkinId(1, ItemType_SKIN, true);        // already current
    // Passing false changes the skin without an event. The next call passes true and gives the
    // only UpdateSkin.
    man->SetCurrentSkinId(3, ItemType_SKIN, false);
    man->SetCurrentSkinId(2, ItemType_SKIN, true);
    // SetItem, the successful UseItem and AddItem give one event each. The hints go from 1 to 0
    // and then to 2.
    EXPECT_THAT(rec->Names(), ElementsAre("UpdateItem", "UpdateItem", "UpdateItem", "UpdateSkin"));
    EXPECT_EQ(man->GetItemCount(ItemType_HINT), 2);
    EXPECT_EQ(man->GetCurrentSkinId(ItemType_SKIN), 2);
}

TEST_F(PlayerTest, GroupsAreStoredOnlyWhenGivenAndLoggedToAnalytics) {
    PlayerMan* man = Player();
    // An empty group is ignored completely: no record is written and no event sent.
    man->SetGroup(ABTestType_Level, "");
    EXPECT_FALSE(Prefs::HasKey(PlayerMan::PLAYER_KEY));
    EXPECT_TRUE(Tracked().empty());
    man->SetGroup(ABTestType_Level, "b");
    man->SetGroup(ABTestType_PurchaseSkin2, "c");
    EXPECT_EQ(man->GetRealGroup(ABTestType_Level), "b");
    EXPECT_EQ(man->GetGroup(ABTestType_ManRange), "a");
    // No group was ever set for this test, so the fallback "a" is what gets reported. It is not
    // stored, as the last check shows.
    man->LogAbTestGroup(ABTestType_ManRange);
    EXPECT_THAT(Tracked(), ElementsAre(std::pair<std::string, std::string>{"ABLevel", R"({"group":"b"})"},
                                       std::pair<std::string, std::string>{"ABNonePurchaseSkin2", R"({"group":"c"})"},
                                       std::pair<std::string, std::string>{"ABManRange", R"({"group":"a"})"}));
    // Groups are stored under the numbers of their tests, unlike item and skin maps, which use
    // names.
    EXPECT_THAT(Stored(), HasSubstr(R"("abTest":{"1":"b","12":"c"})"));
}

TEST_F(PlayerTest, TheAccountTokenIsStoredButNeverLogged) {
    PlayerMan* man = Player();
    EXPECT_EQ(man->GetPlayerName(), "User_0");
    man->UpdatePlayerId(42);
    EXPECT_EQ(man->GetPlayerName(), "User_42");
    EXPECT_FALSE(man->HasPlayerName());
    LogCapture log;
    man->UpdatePlayerName("Ann", "ann@example.org", "fb-1", "tok-abcdef123");
    EXPECT_EQ(man->GetPlayerName(), "Ann");
    // Finding the name shows that the update was logged at all; without it the missing token below
    // would prove nothing.
    EXPECT_THAT(log.All(), HasSubstr("Ann"));
    EXPECT_THAT(log.All(), Not(HasSubstr("tok-abcdef123")));
    EXPECT_THAT(Stored(), HasSubstr(R"("token":"tok-abcdef123")"));
}

}  // namespace

namespace {

TEST_F(PlayerTest, TheStoreWipeToolDeletesEveryKeyWhenItIsCreated) {
    Player()->AddDiamonds(5, "", "", 0, false);
    // A setting outside the player record, to show that the wipe covers the whole store.
    ASSERT_TRUE(Prefs::SetInt("music_on", 0));
    // Adding the component is enough to trigger the wipe; no frame runs before the checks.
    Node::Create("Dev")->AddComponent<ClearPlayerPreb>();
    EXPECT_FALSE(Prefs::HasKey(PlayerMan::PLAYER_KEY));
    EXPECT_FALSE(Prefs::HasKey("music_on"));
}

}  // namespace
