#pragma once
// A clean run for the bridge tests: an empty scene, a temporary data folder with its own
// preference store, the "NativeCallBack" receiver, and a recorder of routed callbacks.
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/Prefs.h"
#include "game/bridge/NativeCallBack.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using CallbackLog = std::vector<std::pair<std::string, std::string>>;

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::CreateEmptyScene("Test");
        DataFolder::Set(temp.path);
        ASSERT_TRUE(Prefs::Open(temp.path + "/prefs.db"));
        NativeCallBack::ClearRoutes();
        ASSERT_NE(NativeCallBack::CreateNode(), nullptr);
    }
    void TearDown() override {
        App::Shutdown();
        NativeCallBack::ClearRoutes();
        SetOpenUrlHook(nullptr);
        Prefs::Close();
        DataFolder::Set("");
    }
    // Records every callback of these names as (name, argument).
    void RecordCallbacks(std::initializer_list<const char*> names) {
        for (const char* name : names)
            NativeCallBack::Route(name, [this, n = std::string(name)](const std::string& arg) { received.emplace_back(n, arg); });
    }

    TempFolder temp;
    CallbackLog received;
};
