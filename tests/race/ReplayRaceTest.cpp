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
#include "engine/physics/Collider.h"
#include "engine/physics/ContactHandler.h"
#include "foundation/Layers.h"
#include "tests/race/LevelFixture.h"
#include "vehicles/ai/Ghost.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ReplayCameraPoint.h"
#include "vehicles/route/WaypointRoute.h"

namespace {
using KelLib::WaypointSystem::WaypointRoute;
constexpr float kSampleInterval = 0.14f;  // s: a sample every seventh step of 0.02 s
constexpr float kFrame = 0.02f;

/// Notes when the player's car first enters the camera trigger of its object, whatever the car
/// is doing (the game's trigger only listens during a replay).
class EntryProbe : public Behaviour, public ContactHandler {
public:
    float enteredAt = -1;
    float since = 0;  // the race's start
    bool listening = true;
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnTriggerEnter(Collider* other) override {
        if (listening && enteredAt < 0 && other && Layers::isPlayerLayer(other->gameObject()->layer()))
            enteredAt = Time::time() - since;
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
    GameObject* points = GameObject::FindWithTag("ReplayPositionsParent");
    ASSERT_NE(points, nullptr);
    std::vector<EntryProbe*> probes;
    for (ReplayCameraPoint* p : points->GetComponentsInChildren<ReplayCameraPoint>(true))
        probes.push_back(p->gameObject()->AddComponent<EntryProbe>());
    ASSERT_GE(probes.size(), 4u);
    WaypointRoute* route = lm->ais[0]->aiController->wpTracker.route.get();
    ASSERT_NE(route, nullptr);

    // The race, the throttle held.
    for (int i = 0; i < 600 && lm->levelState != LevelState::Started; ++i) Frames(1);
    ASSERT_EQ(lm->levelState, LevelState::Started);
    const float raceStart = Time::time();
    for (EntryProbe* p : probes) p->since = raceStart;
    Input::SetKey("Up", true);
    for (int i = 0; i < 12000 && lm->levelState != LevelState::GameOver; ++i) Frames(1);
    ASSERT_EQ(lm->levelState, LevelState::GameOver);
    const float raceTime = Time::time() - raceStart;
    for (EntryProbe* p : probes) p->listening = false;
    std::vector<int> raceRanks = {lm->Car()->Rank};
    for (auto& ai : lm->ais) raceRanks.push_back(ai->aiController->Rank);
    const std::vector<int> raceRanksByProgress = RanksByProgress(*route, Positions(lm));
    auto driving = [&] {
        return std::any_of(lm->ais.begin(), lm->ais.end(), [](const auto& ai) { return ai->go->activeSelf(); });
    };
    for (int i = 0; i < 12000 && driving(); ++i) Frames(1);
    Input::SetKey("Up", false);
    std::vector<float> entries;
    for (EntryProbe* p : probes)
        if (p->enteredAt >= 0) entries.push_back(p->enteredAt);
    std::sort(entries.begin(), entries.end());
    ASSERT_GE(entries.size(), 3u) << "the car passed camera triggers";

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
                entries.size(), switches.size());
    EXPECT_NEAR(replayTime, raceTime, kSampleInterval + kFrame) << "the replay crossed the line at the race's time";
    EXPECT_EQ(RanksByProgress(*route, Positions(lm)), raceRanksByProgress);
    EXPECT_EQ(raceRanksByProgress, raceRanks) << "the game's ranks at the finish";

    const size_t expected = std::min(entries.size(), probes.size() - 1);
    ASSERT_EQ(switches.size(), expected);
    for (size_t i = 0; i < expected; ++i)
        EXPECT_NEAR(switches[i], entries[i], kSampleInterval + kFrame) << "switch " << i + 1;
}
