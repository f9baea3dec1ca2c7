#pragma once
// Shared set-up of the kill -9 tests: the shipped content, a data directory and counters in
// memory shared with the child processes that are killed.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <new>

#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "tests/engine/core/EngineFixture.h"

template <class Shared>
class CrashFixture : public EngineFixture {
protected:
    TestDataDirectory data;
    GameContent* content = nullptr;
    GameManager* gm = nullptr;
    Shared* shared = nullptr;  // written by the children, read by the test

    void SetUp() override {
        EngineFixture::SetUp();
        content = &GameContent::Install(RALLY_CONTENT_DIR);
        GameContent::ResetState();
        void* mem = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(mem, MAP_FAILED);
        shared = new (mem) Shared();
    }
    void TearDown() override {
        if (shared) ::munmap(shared, sizeof(Shared));
        GameContent::ResetState();
        EngineFixture::TearDown();
    }
};
