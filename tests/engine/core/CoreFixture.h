#pragma once
// A clean engine for each core test: an empty active scene, and everything torn down after.
#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override { SceneManager::CreateEmptyScene("Test"); }
    void TearDown() override { App::Shutdown(); }
};
