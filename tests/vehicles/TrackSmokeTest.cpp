// The player's car on the catalogue's track scenes and car templates: with automatic throttle
// and the driving assist it follows each route.
#include "engine/core/SceneManager.h"
#include "tests/vehicles/CarFixture.h"
#include "vehicles/devtools/DriveHarness.h"

// Loads each listed track in turn, starts an auto-throttle car on it through the harness and steps
// 1000 frames. It then checks that the car's position is still finite, that it gained more than
// 250 m along the route and that at most one recovery began.
TEST_F(CarFixture, AssistedCarFollowsEveryTrack) {
    Object::DestroyImmediate(ground);
    const auto scenes = content->TrackNames();
    ASSERT_FALSE(scenes.empty());
    for (const std::string& scene : scenes) {
        SceneManager::LoadScene(scene);
        Frames(2);
        DriveHarness* h = DriveHarness::Start({"KovanRook", "", false});
        ASSERT_NE(h, nullptr) << scene;
        InputManager::AutoThrottle = true;
        const float start = h->car->ProgressDistance();
        int recoveries = 0;
        bool wasRecovering = false;
        for (int i = 0; i < 50 * 20; ++i) {
            Frames(1);
            // Counts the change from driving to recovering, so a recovery that lasts many frames
            // adds one.
            if (h->car->Recovering && !wasRecovering) ++recoveries;
            wasRecovering = h->car->Recovering;
        }
        const float progress = h->car->ProgressDistance() - start;
        std::printf("%s: %.0f m in 20 s, %d recoveries\n", scene.c_str(), progress, recoveries);
        EXPECT_TRUE(h->car->Position().isFinite()) << scene;
        EXPECT_GT(progress, 250) << scene;
        EXPECT_LE(recoveries, 1) << scene;
    }
}
