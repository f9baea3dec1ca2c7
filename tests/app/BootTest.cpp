#include <gtest/gtest.h>

#include <chrono>

#include "app/RallyApp.h"
#include "engine/core/Engine.h"
#include "tests/foundation/LogCapture.h"

// The whole start-up, headless: the opening scene creates the manager and hands over to the menu.
TEST(Boot, OpeningSceneReachesTheMenuHeadless) {
    Engine::Get().ResetForTests();
    LogCapture log;
    RallyOptions o = RallyOptions::Parse({"--headless", "--renderer", "null", "--frames", "20"});
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(RallyApp(o).Run(), 0);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(log.Count("rally: stopped after 20 frames in scene 'Menu'"), 1);
    EXPECT_LT(secs, 1.0);
    Engine::Get().ResetForTests();
}

TEST(Boot, UnknownSceneIsRefused) {
    Engine::Get().ResetForTests();
    RallyOptions o = RallyOptions::Parse({"--headless", "--renderer", "null", "--scene", "NoSuchPlace"});
    EXPECT_EQ(RallyApp(o).Run(), 2);
    Engine::Get().ResetForTests();
}

// A windowed run with no display says so and stops, rather than running on invisibly.
TEST(Boot, WindowedRunWithoutADisplayStopsWithAnError) {
    Engine::Get().ResetForTests();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(var);
    RallyOptions o = RallyOptions::Parse({"--frames", "3"});
    EXPECT_EQ(RallyApp(o).Run(), 1);
    Engine::Get().ResetForTests();
}
