#pragma once
// A clean run for the configuration tests: an empty scene for the ConfigMan singleton, the shipped
// settings, and (on request) a copy of the shipped tables in a temporary resource folder that a test
// may overwrite table by table.
#include "engine/core/App.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/platform/Settings.h"
#include "engine/resources/Resources.h"
#include "game/config/AppConstant.h"
#include "game/config/ConfigMan.h"
#include "tests/engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneManager::CreateEmptyScene("ConfigTest");
        Resources::SetRoot(MIRELO_RESOURCE_DIR);
        ASSERT_TRUE(Settings::Load(MIRELO_RESOURCE_DIR, ""));
        logObserver = Log::AddObserver([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors.push_back(line);
            logged.push_back(line);
        });
    }
    void TearDown() override {
        Log::RemoveObserver(logObserver);
        App::Shutdown();
        Resources::SetRoot(MIRELO_RESOURCE_DIR);
        AppConstant::ServerType = ServerType_Release;
    }

    static ConfigMan& Man() { return *ConfigMan::Instance(); }

    // Serves the tables from a copy of the shipped ones.
    void UseTableCopy() {
        const std::filesystem::path to = std::filesystem::path(folder.path) / "Mirelo/Config";
        std::filesystem::create_directories(to);
        std::filesystem::copy(std::string(MIRELO_RESOURCE_DIR) + "/Mirelo/Config", to,
                              std::filesystem::copy_options::overwrite_existing |
                                  std::filesystem::copy_options::recursive);
        Resources::SetRoot(folder.path);
    }
    void WriteTable(const std::string& name, const std::string& text) { folder.Write("Mirelo/Config/" + name + ".json", text); }
    void RemoveTable(const std::string& name) {
        std::filesystem::remove(folder.path + "/Mirelo/Config/" + name + ".json");
    }

    TempFolder folder;
    std::vector<std::string> errors;
    std::vector<std::string> logged;
    int logObserver = 0;
};
