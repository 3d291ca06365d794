/*
 * Each component lists its loadable fields and handlers in a static Reflect, and
 * ResourcesTest::SetUp registers it under the name that files give as "type". Members left out of
 * Reflect, such as total, clicks and plays, cannot be set from a file, so they show what really
 * ran. Build takes a path through LoadPrefab to a detached tree that the caller owns.
 */
#pragma once
// Component types the resources tests load from files, and the fixture that registers them.
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Reflection.h"
#include "engine/platform/Log.h"
#include "engine/resources/Resources.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Has no name table, unlike Weather, and skips 1 so that value and position differ.
enum Mood : int { Mood_Calm = 0, Mood_Angry = 2 };
enum class Weather { Sun, Rain };
MIRELO_JSON_ENUM(Weather, {Weather::Sun, "Sun"}, {Weather::Rain, "Rain"})

class Counter : public Component {
public:
    int step = 1;
    int total = 0;
    void Bump() { total += step; }
    static void Reflect(TypeInfo& t) { t.Field("step", &Counter::step).Handler("Bump", &Counter::Bump); }
};

// Holds one field of every kind the loader reads, and notes what Awake saw.
class Probe : public Component {
public:
    bool flag = false;
    int count = 0;
    int64_t big = 0;
    unsigned u = 0;
    float f = 0;
    double d = 0;
    std::string text;
    // Starts non-empty, so a null that cleared the field would be noticed.
    std::string keep = "kept";
    Vec2 v2;
    Vec3 v3;
    Color color;
    Color hex;
    Mood mood = Mood_Calm;
    Weather weather = Weather::Sun;
    std::vector<int> list;
    Ref<Node> target, self, rootRef;
    std::vector<Ref<Node>> targets;
    Ref<Probe> peer, firstPeer;
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Prefab> prefab;
    UIEvent onClick;

    int clicks = 0;
    bool awoken = false;
    std::string textAtAwake;
    bool targetAtAwake = false;
    bool onClickBoundAtAwake = false;

    void Clicked() { ++clicks; }

    // A key in a file that is not listed here is a load error, so a new field has to be added here
    // before a prefab can use it.
    static void Reflect(TypeInfo& t) {
        t.Field("flag", &Probe::flag).Field("count", &Probe::count).Field("big", &Probe::big).Field("u", &Probe::u);
        t.Field("f", &Probe::f).Field("d", &Probe::d).Field("text", &Probe::text).Field("keep", &Probe::keep);
        t.Field("v2", &Probe::v2).Field("v3", &Probe::v3).Field("color", &Probe::color).Field("hex", &Probe::hex);
        t.Field("mood", &Probe::mood).Field("weather", &Probe::weather).Field("list", &Probe::list);
        t.Field("target", &Probe::target).Field("self", &Probe::self).Field("rootRef", &Probe::rootRef);
        t.Field("targets", &Probe::targets).Field("peer", &Probe::peer).Field("firstPeer", &Probe::firstPeer);
        t.Field("sprite", &Probe::sprite).Field("prefab", &Probe::prefab).Field("onClick", &Probe::onClick);
        t.Handler("Clicked", &Probe::Clicked);
    }

protected:
    // Takes copies, because the fields may change after Awake. The list is tested for being empty
    // before its first entry is read.
    void Awake() override {
        awoken = true;
        textAtAwake = text;
        targetAtAwake = static_cast<bool>(target);
        onClickBoundAtAwake = !onClick.persistent.empty() && static_cast<bool>(onClick.persistent[0].target);
    }
};

class Screen : public Component {
public:
    int plays = 0;
    void Play() { ++plays; }
    static void Reflect(TypeInfo& t) { t.Handler("Play", &Screen::Play); }
};

// Stands in for the render module's RectTransform.
class FakeRect : public Component {
public:
    Vec2 size;
    static void Reflect(TypeInfo& t) { t.Field("size", &FakeRect::size); }
};

class ResourcesTest : public ::testing::Test {
protected:
    static std::string DataDir() { return std::string(MIRELO_RESOURCE_DIR) + "/../tests/data/resources"; }
    void SetUp() override {
        Reflection::Register<Counter>("Counter");
        Reflection::Register<Probe>("Probe");
        Reflection::Register<Screen>("Screen");
        Reflection::Register<FakeRect>("RectTransform");
        Resources::SetRoot(DataDir());
    }
    // The app goes down first, while the cached resources are still there. Clearing the cache then
    // keeps objects loaded from this test's root out of the next test.
    void TearDown() override {
        App::Shutdown();
        Resources::ClearCache();
        Resources::SetRoot(MIRELO_RESOURCE_DIR);
    }
    // Returns null on failure and fills error only if the caller passed one. The copy is in no
    // scene, so Awake does not run on it.
    static std::unique_ptr<Node> Build(const std::string& path, std::string* error = nullptr) {
        std::string why;
        auto prefab = Resources::LoadPrefab(path, &why);
        if (!prefab) {
            if (error) *error = why;
            return nullptr;
        }
        return Resources::InstantiateDetached(prefab, error);
    }
};
