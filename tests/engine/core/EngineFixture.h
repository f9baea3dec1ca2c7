#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/save/SaveStore.h"

/// A fresh engine per test: deterministic clock at 50 fps (one fixed step per frame).
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
        SceneManager::ClearRegistry();
    }
    void TearDown() override { Engine::Get().ResetForTests(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Step();
    }
};

/// A data directory of the test's own for as long as it lives: the save store and the device
/// files go there, so tests that run at once never share a profile. Both return to the default
/// directory afterwards, and the folder is removed.
class TestDataDirectory {
public:
    TestDataDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rally-data-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        Device::SetDataPath(path_);
        SaveStore::SetMainDataDirectory(path_);
    }
    ~TestDataDirectory() {
        Device::SetDataPath({});
        SaveStore::SetMainDataDirectory(Device::dataPath());
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TestDataDirectory(const TestDataDirectory&) = delete;
    TestDataDirectory& operator=(const TestDataDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};
