#include "engine/platform/Json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

enum ItemType : int { ItemType_UNKNOWN = 0, ItemType_HINT = 17, ItemType_SKIP = 18 };
MIRELO_JSON_ENUM(ItemType, {ItemType_UNKNOWN, "UNKNOWN"}, {ItemType_HINT, "HINT"}, {ItemType_SKIP, "SKIP"})

struct Badge {
    std::string name = "none";
    bool shown = false;
};
MIRELO_JSON_RECORD(Badge, name, shown)

// Fields deliberately out of alphabetical order, so a sorted writer would show.
struct Record {
    int64_t zeta = 7;
    std::string alpha = "a";
    double mid = 1.5;
    std::optional<int> maybe;
    std::vector<Badge> badges;
    std::map<std::string, int> counts;
    std::map<ItemType, int> items;
    ItemType kind = ItemType_HINT;
};
MIRELO_JSON_RECORD(Record, zeta, alpha, mid, maybe, badges, counts, items, kind)

}  // namespace

TEST(Json, RecordIsWrittenInDeclarationOrderCompactly) {
    Record r;
    r.badges = {{"gold", true}};
    r.counts = {{"x", 1}};
    r.items = {{ItemType_SKIP, 2}, {ItemType_HINT, 1}};
    EXPECT_EQ(ToJsonText(r),
              R"({"zeta":7,"alpha":"a","mid":1.5,"maybe":null,"badges":[{"name":"gold","shown":true}],)"
              R"("counts":{"x":1},"items":{"HINT":1,"SKIP":2},"kind":"HINT"})");
}

TEST(Json, RoundTripKeepsEveryField) {
    Record r;
    r.zeta = -9007199254740993LL;  // beyond double precision: must stay an integer
    r.alpha = "水管";
    r.maybe = 3;
    r.badges = {{"a", true}, {"b", false}};
    r.items = {{ItemType_HINT, 5}};
    r.kind = ItemType_SKIP;
    Record back;
    std::string error;
    ASSERT_TRUE(FromJsonText(ToJsonText(r), back, &error)) << error;
    EXPECT_EQ(back.zeta, r.zeta);
    EXPECT_EQ(back.alpha, r.alpha);
    EXPECT_EQ(back.maybe, 3);
    ASSERT_EQ(back.badges.size(), 2u);
    EXPECT_EQ(back.badges[1].name, "b");
    EXPECT_EQ(back.items, r.items);
    EXPECT_EQ(back.kind, ItemType_SKIP);
}

TEST(Json, MissingKeysKeepDefaultsAndNullOptionalIsEmpty) {
    Record back;
    back.maybe = 1;
    ASSERT_TRUE(FromJsonText(R"({"alpha":"b","maybe":null,"badges":[{"shown":true}],"extra":1})", back, nullptr));
    EXPECT_EQ(back.zeta, 7);
    EXPECT_EQ(back.alpha, "b");
    EXPECT_DOUBLE_EQ(back.mid, 1.5);
    EXPECT_FALSE(back.maybe.has_value());
    ASSERT_EQ(back.badges.size(), 1u);
    EXPECT_EQ(back.badges[0].name, "none");  // nested record keeps its own default
    EXPECT_TRUE(back.badges[0].shown);
    EXPECT_EQ(back.kind, ItemType_HINT);
}

TEST(Json, BadInputFailsWithoutThrowingAndLeavesTheTargetAlone) {
    struct Case {
        const char* text;
        const char* why;
    };
    const Case cases[] = {
        {R"({"kind":"BOGUS"})", "unknown enum name must not become the first member"},
        {R"({"items":{"BOGUS":1}})", "unknown enum map key"},
        {R"({"zeta":"seven"})", "wrong field type"},
        {R"([1,2])", "a record must be an object"},
        {R"({"badges":[5]})", "nested record must be an object"},
        {R"({"alpha":)", "truncated text"},
        {"", "empty text"},
    };
    for (const Case& c : cases) {
        Record r;
        r.alpha = "kept";
        std::string error;
        EXPECT_FALSE(FromJsonText(c.text, r, &error)) << c.why;
        EXPECT_FALSE(error.empty()) << c.why;
        EXPECT_EQ(r.alpha, "kept") << c.why;
    }
}

TEST(Json, EnumNamesAndUnlistedValues) {
    EXPECT_STREQ(JsonEnumName(ItemType_SKIP), "SKIP");
    EXPECT_EQ(JsonEnumFromName<ItemType>("HINT"), ItemType_HINT);
    EXPECT_EQ(JsonEnumFromName<ItemType>("hint"), std::nullopt);
    // A value the table does not list survives as its number instead of turning into a name.
    std::map<ItemType, int> m{{static_cast<ItemType>(42), 1}};
    EXPECT_EQ(ToJsonText(static_cast<ItemType>(42)), "42");
    EXPECT_EQ(ToJsonText(m), R"({"42":1})");
    ItemType back = ItemType_HINT;
    ASSERT_TRUE(FromJsonText("42", back, nullptr));
    EXPECT_EQ(back, static_cast<ItemType>(42));
    std::map<ItemType, int> mapBack;
    ASSERT_TRUE(FromJsonText(R"({"42":1})", mapBack, nullptr));
    EXPECT_EQ(mapBack, m);
}

TEST(Json, ParseJsonReportsErrorsWithoutThrowing) {
    Json j = 5;
    std::string error;
    EXPECT_FALSE(ParseJson("{\"a\":1,}", j, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(j, 5);
    ASSERT_TRUE(ParseJson(R"({"b":1,"a":2})", j, &error));
    EXPECT_EQ(j.dump(), R"({"b":1,"a":2})");  // ordered: the text's key order is kept
}

// Limits hold before the parser runs: a text past one is refused with the source and the limit named,
// whatever its shape, and a text just inside it reads.
TEST(Json, OutsideTextPastALimitIsRefusedNamingSourceAndLimit) {
    const JsonLimits small{.maxBytes = 200, .maxDepth = 4, .maxKeys = 3};
    auto nested = [](int depth, const std::string& open, const std::string& close) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += open;
        s += "1";
        for (int i = 0; i < depth; ++i) s += close;
        return s;
    };
    struct Case {
        std::string text;
        const char* limit;  // empty: the text reads
    };
    const Case cases[] = {
        {nested(4, "[", "]"), ""},
        {nested(5, "[", "]"), "limit of 4 levels"},
        {nested(4, "{\"a\":", "}"), ""},
        {nested(5, "{\"a\":", "}"), "limit of 4 levels"},
        {R"({"s":"[[[[[[{{{{{{\"[[[[[["})", ""},  // brackets and escaped quotes inside strings are text
        {R"({"a":1,"b":2,"c":3})", ""},
        {R"({"a":1,"b":2,"c":3,"d":4})", "limit of 3 keys"},
        {R"([{"a":1,"b":2,"c":3},{"a":1,"b":2,"c":3}])", ""},  // the key limit is per object
        {R"({"a":{"x":1,"y":2},"b":2,"c":3})", ""},
        {R"({"a:b:c:d":1})", ""},
        {"[" + std::string(190, ' ') + "1]", ""},
        {"[" + std::string(200, ' ') + "1]", "limit of 200"},
    };
    for (const Case& c : cases) {
        Json out = "kept";
        std::string error;
        const bool read = ParseJson(c.text, out, &error, "settings.json", small);
        if (!*c.limit) {
            EXPECT_TRUE(read) << c.text << ": " << error;
            continue;
        }
        EXPECT_FALSE(read) << c.text;
        EXPECT_EQ(out, "kept") << c.text;
        EXPECT_TRUE(error.starts_with("settings.json: ")) << error;
        EXPECT_NE(error.find(c.limit), std::string::npos) << error;
    }
}

// The shape that crashed the start: a value nested 100,000 deep followed by another key.
TEST(Json, DeepValueFollowedByAKeyIsRefusedByTheDefaultLimits) {
    std::string text = "{\"deep\":" + std::string(100000, '[') + std::string(100000, ']') + ",\"level\":3}";
    Json out;
    std::string error;
    EXPECT_FALSE(ParseJson(text, out, &error, "player record"));
    EXPECT_NE(error.find("player record: nesting deeper than the limit of 64"), std::string::npos) << error;
    Record record;
    EXPECT_FALSE(FromJsonText(text, record, &error));
    EXPECT_EQ(record.zeta, 7);
}

TEST(Json, ManyKeysInOneObjectAreRefusedQuickly) {
    std::string text = "{";
    for (int i = 0; i < 80000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":1";
    text += "}";
    Json out;
    std::string error;
    EXPECT_FALSE(ParseJson(text, out, &error));
    EXPECT_NE(error.find("limit of 10000 keys"), std::string::npos) << error;
}

TEST(Json, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    Json j = Json::object();
    j["log"] = Json::array({std::string("bad \xff\xfe byte"), "fine"});
    j["cut"] = std::string("\xe6\xb0");  // a character cut short
    const std::string text = DumpJson(j);
    EXPECT_EQ(text, "{\"log\":[\"bad \xef\xbf\xbd\xef\xbf\xbd byte\",\"fine\"],\"cut\":\"\xef\xbf\xbd\"}");
    Json back;
    EXPECT_TRUE(ParseJson(text, back, nullptr));
    EXPECT_EQ(ToJsonText(std::string("\xc0")), "\"\xef\xbf\xbd\"");
}

// A number that does not fit its field fails the read with the field's path, instead of wrapping or
// turning undefined (1e20 into an int, 1e999 as infinity, 1e300 into a float).
TEST(Json, NumbersThatDoNotFitTheirFieldFailNamingIt) {
    struct Narrow {
        int32_t count = 0;
        float scale = 1;
        uint8_t small = 0;
        std::vector<int32_t> ids;
        std::map<ItemType, int32_t> items;
        std::optional<int32_t> maybe;
        std::vector<Badge> badges;
        ItemType kind = ItemType_HINT;
    };
    struct Case {
        const char* text;
        const char* field;   // empty: reads
    };
    const Case cases[] = {
        {R"({"count":2147483647,"scale":3.4e38,"small":255,"ids":[-2147483648],"kind":18})", ""},
        {R"({"count":2147483648})", "count"},
        {R"({"count":1e20})", "count"},
        {R"({"count":-2147483649})", "count"},
        {R"({"scale":1e300})", "scale"},
        {R"({"small":256})", "small"},
        {R"({"small":-1})", "small"},
        {R"({"ids":[1,2,9.3e18]})", "ids"},
        {R"({"items":{"HINT":4294967296}})", "items.HINT"},
        {R"({"maybe":1e10})", "maybe"},
        {R"({"kind":4294967296})", "kind"},
        {R"({"items":{"99999999999":1}})", "items"},
    };
    for (const Case& c : cases) {
        Json json;
        ASSERT_TRUE(ParseJson(c.text, json, nullptr)) << c.text;
        Narrow n;
        std::string error;
        try {
            JsonReadNamed("narrow", [&] {
                if (auto it = json.find("count"); it != json.end()) JsonGetChecked(*it, n.count);
                if (auto it = json.find("scale"); it != json.end()) JsonGetChecked(*it, n.scale);
                if (auto it = json.find("small"); it != json.end()) JsonGetChecked(*it, n.small);
                if (auto it = json.find("ids"); it != json.end()) JsonReadNamed("ids", [&] { JsonGetChecked(*it, n.ids); });
                if (auto it = json.find("items"); it != json.end())
                    JsonReadNamed("items", [&] { JsonGetChecked(*it, n.items); });
                if (auto it = json.find("maybe"); it != json.end()) JsonGetChecked(*it, n.maybe);
                if (auto it = json.find("kind"); it != json.end()) JsonGetChecked(*it, n.kind);
            });
        } catch (const JsonFieldError& e) {
            error = e.what();
        }
        if (!*c.field) {
            EXPECT_EQ(error, "") << c.text;
            continue;
        }
        EXPECT_NE(error, "") << c.text;
    }
    // Through a record, the message names the path of the field.
    Record r;
    std::string error;
    EXPECT_FALSE(FromJsonText(R"({"badges":[{"name":"a"},{"shown":"yes"}],"zeta":1})", r, &error));
    EXPECT_TRUE(error.starts_with("badges.shown")) << error;
    EXPECT_FALSE(FromJsonText(R"({"zeta":1e19})", r, &error));
    EXPECT_TRUE(error.starts_with("zeta: the number")) << error;
}

TEST(Json, ARecordReadFieldByFieldKeepsWhatReads) {
    Record r;
    std::vector<std::string> damaged;
    std::string error;
    ASSERT_TRUE(FromJsonTextEachField(R"({"zeta":"x","alpha":"kept","mid":"text","kind":"HINT","items":{"BAD":1}})", r,
                                      damaged, &error));
    EXPECT_EQ(r.zeta, 7);
    EXPECT_EQ(r.alpha, "kept");
    EXPECT_DOUBLE_EQ(r.mid, 1.5);
    ASSERT_EQ(damaged.size(), 3u);
    EXPECT_TRUE(damaged[0].starts_with("zeta: ")) << damaged[0];
    EXPECT_TRUE(damaged[1].starts_with("mid: ")) << damaged[1];
    EXPECT_TRUE(damaged[2].starts_with("items: ")) << damaged[2];
    EXPECT_FALSE(FromJsonTextEachField("[1]", r, damaged, &error));
    EXPECT_FALSE(FromJsonTextEachField("{", r, damaged, &error));
}
