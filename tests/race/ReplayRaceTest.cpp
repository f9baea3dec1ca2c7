// A career race recorded and watched again in its real track scene: the player's car and the
// three opponents replay their runs; the replay reaches the finish at the race's time (within a
// sample interval), with the same ranks, and the replay camera switches where the car passed
// the camera triggers in the race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "tests/race/LevelFixture.h"
#include "vehicles/ai/Ghost.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ReplayCameraPoint.h"
#include "vehicles/route/WaypointRoute.h"

namespace {
using KelLib::WaypointSystem::WaypointRoute;
constexpr float kSampleInterval = 0.14f;  // s: a sample every seventh step of 0.02 s
constexpr float kFrame = 0.02f;

/// Notes when the player's car first reaches a replay camera's trigger box during the race
/// (the points and their triggers are switched off until a replay starts): the car's centre
/// within the box grown by half the car's length and width.
struct Entry {
    const GameObject* point;
    const BoxCollider* box;
    float at = -1;

    void Look(const Transform& car, float halfLength, float halfWidth, float time) {
        if (at >= 0) return;
        const Vector3 local = point->transform()->InverseTransformPoint(car.position()) - box->center();
        const Vector3 half = box->size() / 2;
        if (Math::Abs(local.x) <= half.x + halfWidth && Math::Abs(local.z) <= half.z + halfLength &&
            Math::Abs(local.y) <= half.y + 1)
            at = time;
    }
};

class ReplayRaceTest : public LevelFixture {
protected:
    LevelManager* Load(size_t trackIndex) {
        EngineSubsystems::Start({.physics = true, .input = true});
        if (level) Object::DestroyImmediate(level->gameObject());  // the scene brings its own manager
        level = nullptr;
        CareerRace();
        gm->levelValues()->sceneName = gm->Tracks().at(trackIndex)->sceneName;
        gm->options.assist = true;  // the assist steers the player's car along the route
        EXPECT_TRUE(SceneManager::LoadScene(gm->levelValues()->sceneName));
        Frames(1);
        return LevelManager::Instance;
    }
    /// Ranks 1.. of the cars by how far along the route they are.
    static std::vector<int> RanksByProgress(WaypointRoute& route, const std::vector<Vector3>& at) {
        std::vector<float> progress;
        for (const Vector3& p : at) {
            int nearest = 0;
            progress.push_back(route.GetProgress(p, nearest, -1));
        }
        std::vector<int> ranks;
        for (float p : progress)
            ranks.push_back(1 + static_cast<int>(std::count_if(progress.begin(), progress.end(), [p](float q) { return q > p; })));
        return ranks;
    }
    std::vector<Vector3> Positions(LevelManager* lm) {
        std::vector<Vector3> at = {lm->CarTransform()->position()};
        for (auto& ai : lm->ais) at.push_back(ai->go->transform()->position());
        return at;
    }
};
}  // namespace

TEST_F(ReplayRaceTest, TheReplayFinishesAtTheRaceTimeWithTheSameRanksAndCameraSwitches) {
    LevelManager* lm = Load(3);  // an open route
    ASSERT_NE(lm, nullptr);
    ASSERT_EQ(lm->ais.size(), 3u);
    lm->recordAIForReplay = true;
    WaypointRoute* route = lm->ais[0]->aiController->wpTracker.route.get();
    ASSERT_NE(route, nullptr);

    // The race, the throttle held.
    for (int i = 0; i < 600 && lm->levelState != LevelState::Started; ++i) Frames(1);
    ASSERT_EQ(lm->levelState, LevelState::Started);
    std::vector<Entry> entries;
    ASSERT_NE(lm->replayPointsParent, nullptr);
    for (ReplayCameraPoint* p : lm->replayPointsParent->GetComponentsInChildren<ReplayCameraPoint>(true))
        entries.push_back({p->gameObject(), p->gameObject()->GetComponent<BoxCollider>()});
    ASSERT_GE(entries.size(), 4u);
    for (const Entry& e : entries) ASSERT_NE(e.box, nullptr);
    const float raceStart = Time::time();
    const float halfLength = lm->Car()->ExtendZ() / 2, halfWidth = 1.0f;
    Input::SetKey("Up", true);
    for (int i = 0; i < 12000 && lm->levelState != LevelState::GameOver; ++i) {
        Frames(1);
        for (Entry& e : entries) e.Look(*lm->CarTransform(), halfLength, halfWidth, Time::time() - raceStart);
    }
    ASSERT_EQ(lm->levelState, LevelState::GameOver);
    const float raceTime = Time::time() - raceStart;
    std::vector<int> raceRanks = {lm->Car()->Rank};
    for (auto& ai : lm->ais) raceRanks.push_back(ai->aiController->Rank);
    const std::vector<int> raceRanksByProgress = RanksByProgress(*route, Positions(lm));
    auto driving = [&] {
        return std::any_of(lm->ais.begin(), lm->ais.end(), [](const auto& ai) { return ai->go->activeSelf(); });
    };
    for (int i = 0; i < 12000 && driving(); ++i) Frames(1);
    Input::SetKey("Up", false);
    std::vector<float> passed;
    for (const Entry& e : entries)
        if (e.at >= 0) passed.push_back(e.at);
    std::sort(passed.begin(), passed.end());
    ASSERT_GE(passed.size(), 3u) << "the car passed camera triggers";

    // The replay.
    lm->WatchReplayButton();
    for (int i = 0; i < 600 && !(lm->Player->demo && lm->levelState == LevelState::Started); ++i) Frames(1);
    ASSERT_EQ(lm->levelState, LevelState::Started);
    const float replayStart = Time::time();
    std::vector<float> switches;
    int point = lm->currentReplayPointInd;
    EXPECT_EQ(point, 0);
    for (int i = 0; i < 12000 && lm->levelState != LevelState::GameOver; ++i) {
        Frames(1);
        if (lm->currentReplayPointInd != point) {
            EXPECT_EQ(lm->currentReplayPointInd, point + 1) << "one point at a time";
            point = lm->currentReplayPointInd;
            switches.push_back(Time::time() - replayStart);
        }
    }
    ASSERT_EQ(lm->levelState, LevelState::GameOver) << "the replay reached its end";
    const float replayTime = Time::time() - replayStart;
    std::printf("race %.2f s, replay %.2f s; %zu camera triggers passed, %zu switches\n", raceTime, replayTime,
                passed.size(), switches.size());
    EXPECT_NEAR(replayTime, raceTime, kSampleInterval + kFrame) << "the replay crossed the line at the race's time";
    EXPECT_EQ(RanksByProgress(*route, Positions(lm)), raceRanksByProgress);
    EXPECT_EQ(raceRanksByProgress, raceRanks) << "the game's ranks at the finish";

    const size_t expected = std::min(passed.size(), entries.size() - 1);
    ASSERT_EQ(switches.size(), expected);
    for (size_t i = 0; i < expected; ++i)
        EXPECT_NEAR(switches[i], passed[i], kSampleInterval + kFrame) << "switch " << i + 1;
}
