// A career race in a real track scene: the player's car and three AI opponents.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/MeshFilter.h"
#include "foundation/Track.h"
#include "race/FinishTrigger.h"
#include "tests/race/LevelFixture.h"
#include "vehicles/ai/Ghost.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ObjectRecorder.h"
#include "vehicles/replay/ObjectReplayer.h"
#include "vehicles/route/WaypointRoute.h"

namespace {
class CareerRaceTest : public LevelFixture {
protected:
    /// A career race on the catalogue track of that index.
    LevelManager* Load(size_t trackIndex = 0) {
        EngineSubsystems::Start({.physics = true, .input = true});
        if (level) Object::DestroyImmediate(level->gameObject());  // the scene brings its own manager
        level = nullptr;
        if (!gm->isCareerMode()) CareerRace();
        gm->levelValues()->sceneName = gm->Tracks().at(trackIndex)->sceneName;
        gm->options.assist = true;  // the assist steers the player's car along the route
        EXPECT_TRUE(SceneManager::LoadScene(gm->levelValues()->sceneName));
        Frames(1);
        return LevelManager::Instance;
    }
};
}  // namespace

// Three opponents line up beside the player, each with its own dealt body and speed factor.
TEST_F(CareerRaceTest, ThreeOpponentsLineUpWithTheirOwnBodies) {
    LevelManager* lm = Load();
    ASSERT_NE(lm, nullptr);
    ASSERT_EQ(lm->ais.size(), 3u);
    std::set<const Mesh*> bodies;
    for (size_t i = 0; i < lm->ais.size(); ++i) {
        AIComponent& ai = *lm->ais[i];
        ASSERT_NE(ai.aiController, nullptr);
        EXPECT_FLOAT_EQ(ai.speedFactor, 0.8f + 0.05f * static_cast<float>(i));
        const MeshFilter* filter = ai.go->GetComponentInChildren<MeshFilter>(true);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->sharedMesh(), ai.mesh);
        bodies.insert(ai.mesh.get());
        EXPECT_GT(ai.aiController->TopSpeed, 0.0f);
    }
    EXPECT_EQ(bodies.size(), 3u) << "each opponent shows another body";
    EXPECT_EQ(lm->racers.size(), 4u);
}

// With the throttle held (the assist steers), the opponents drive the whole route: their
// progress grows, the four racers hold ranks 1..4, and each opponent either is still racing at
// the end or has reached the route's end and left the road.
TEST_F(CareerRaceTest, OpponentsDriveTheWholeRouteRankedWithThePlayer) {
  for (size_t track = 0; track < gm->Tracks().size(); ++track) {
    SCOPED_TRACE(gm->Tracks()[track]->sceneName);
    LevelManager* lm = Load(track);
    ASSERT_NE(lm, nullptr);
    ASSERT_EQ(lm->ais.size(), 3u);
    for (int i = 0; i < 600 && lm->levelState != LevelState::Started; ++i) Frames(1);
    ASSERT_EQ(lm->levelState, LevelState::Started);
    Input::SetKey("Up", true);
    const float length = lm->ais[0]->aiController->wpTracker.PathLength;
    ASSERT_GT(length, 100.0f);
    std::vector<float> last(3, 0.0f);
    auto racing = [&] {
        return std::any_of(lm->ais.begin(), lm->ais.end(), [](const auto& ai) { return ai->go->activeSelf(); });
    };
    // Half-second looks while the race runs, and after the player's finish while an opponent drives.
    int looks = 0;
    for (int s = 0; s < 400 && racing(); ++s) {
        Frames(30);
        if (lm->levelState == LevelState::Started) {
            std::set<int> ranks;
            for (IRacer* r : lm->racers) ranks.insert(r == lm->Car() ? lm->Car()->Rank : static_cast<Ghost*>(r)->Rank);
            EXPECT_EQ(ranks, (std::set<int>{1, 2, 3, 4})) << "at " << s * 0.5f << " s";
            ++looks;
        }
        for (size_t i = 0; i < 3; ++i) {
            Ghost* g = lm->ais[i]->aiController.get();
            SCOPED_TRACE("opponent " + std::to_string(i) + " at " + std::to_string(s * 0.5f) + " s");
            EXPECT_GE(g->ProgressDistance(), last[i]);
            last[i] = g->ProgressDistance();
            if (!g->gameObject()->activeSelf()) continue;
            // On the road: near the route's line around its progress (a recovery puts it back a
            // waypoint behind), and at the road's height.
            auto* route = g->wpTracker.route.get();
            const Vector3 at = g->Position();
            float nearest = Math::Infinity, height = 0;
            for (float d = -30; d <= 30; d += 1) {
                const Vector3 line = route->GetRoutePosition(g->ProgressDistance() + d);
                const float off = Vector3::Distance({at.x, 0, at.z}, {line.x, 0, line.z});
                if (off < nearest) nearest = off, height = line.y;
            }
            EXPECT_LT(nearest, 7.0f);
            EXPECT_LT(Math::Abs(at.y - height), 0.6f);
        }
    }
    Input::SetKey("Up", false);
    EXPECT_GT(looks, 20) << "ranked through the race";
    for (size_t i = 0; i < 3; ++i) {
        const Ghost* g = lm->ais[i]->aiController.get();
        SCOPED_TRACE("opponent " + std::to_string(i));
        EXPECT_GT(g->ProgressDistance(), length) << "reached the route's end";
        EXPECT_FALSE(lm->ais[i]->go->activeSelf()) << "left the road at the end";
        EXPECT_FALSE(g->Active);
    }
  }
}

// A race that records its opponents: after the finish the replay shows again the opponents that
// left the road at the route's end and plays their runs; one whose recording holds nothing stays
// hidden and is not played.
TEST_F(CareerRaceTest, ReplayShowsTheOpponentsThatHaveARun) {
    LevelManager* lm = Load(3);  // an open route
    ASSERT_NE(lm, nullptr);
    ASSERT_EQ(lm->ais.size(), 3u);
    lm->recordAIForReplay = true;
    for (int i = 0; i < 600 && lm->levelState != LevelState::Started; ++i) Frames(1);
    ASSERT_EQ(lm->levelState, LevelState::Started);
    AIComponent& empty = *lm->ais[2];
    ASSERT_TRUE(empty.recorder->isRecording || empty.recorder->canRecording);
    empty.recorder->Stop();  // this one records nothing
    Input::SetKey("Up", true);
    auto driving = [&] {
        return std::any_of(lm->ais.begin(), lm->ais.end(), [](const auto& ai) { return ai->go->activeSelf(); });
    };
    for (int i = 0; i < 12000 && (lm->levelState != LevelState::GameOver || driving()); ++i) Frames(1);
    Input::SetKey("Up", false);
    ASSERT_EQ(lm->levelState, LevelState::GameOver);
    ASSERT_FALSE(driving()) << "every opponent reached the route's end";

    lm->WatchReplayButton();
    for (int i = 0; i < 600 && !(lm->Player->demo && lm->levelState == LevelState::Started); ++i) Frames(1);
    Frames(60);
    for (size_t i = 0; i < 3; ++i) {
        const AIComponent& ai = *lm->ais[i];
        SCOPED_TRACE("opponent " + std::to_string(i));
        const bool hasRun = i != 2;
        EXPECT_EQ(ai.go->activeSelf(), hasRun);
        EXPECT_EQ(ai.demo, hasRun);
        EXPECT_EQ(ai.replayer->state == ReplayState::Playbacking, hasRun);
    }
}
