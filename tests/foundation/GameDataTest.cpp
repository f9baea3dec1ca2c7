/*
 * Checks how one race's data is turned into timers, drift prizes, completion, a cup, a high score
 * and a score text, with no engine running. The tests write inputs straight into the fields of a
 * GameData, call a method and read back the fields it set; the mission type decides whether rank,
 * time or drift counts. Fields keep their values between calls, so several tests build on what the
 * previous call left, while table rows take a fresh object each.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/GameData.h"

namespace {
GameData Race(MissionType mission, float target, float gold, float silver, float bronze) {
    GameData d;
    d.Initialize(mission, target, 0, gold, silver, bronze);
    return d;
}
}  // namespace

TEST(GameData, TimersCountAndTheCountdownStopsOnceBelowZero) {
    GameData d;
    d.Initialize(MissionType::Drift, 100, 0.05f, 0, 0, 0);
    // The countdown goes 0.05, 0.01, -0.03 and then stays, so it ends slightly below zero and not
    // at it. The lap timer has no such stop and adds up all three steps to 0.12.
    d._Update(0.04f);
    d._Update(0.04f);  // crosses zero
    d._Update(0.04f);  // stays where it ended
    EXPECT_FLOAT_EQ(d.lapTimer, 0.12f);
    EXPECT_NEAR(d.countDownTimer, -0.03f, 1e-6);
}

TEST(GameData, GameOverKeepsTheShorterRunAndRestartsTheLapTimer) {
    GameData d;
    d.lapTimer = 70;
    d.GameOver();
    EXPECT_FLOAT_EQ(d.gameTime, 70);
    EXPECT_FLOAT_EQ(d.lapTimer, 0);
    // A longer second run of 80 must not replace the 70, while the later 65 does.
    d.lapTimer = 80;
    d.GameOver();
    EXPECT_FLOAT_EQ(d.gameTime, 70);
    d.lapTimer = 65;
    d.GameOver();
    EXPECT_FLOAT_EQ(d.gameTime, 65);
    EXPECT_FLOAT_EQ(d.lapTimer, 0);
}

TEST(GameData, DriftPrizesAtTheDefaultLimits) {
    struct Row { float drift; std::optional<DriftPrizeType> prize; };
    // The limits 100, 200 and 300 belong to the higher prize: 199.9 is still Perfect and 200 is
    // Excellent. Above 300 nothing further is won.
    for (Row row : {Row{99.9f, std::nullopt}, Row{100, DriftPrizeType::Perfect}, Row{199.9f, DriftPrizeType::Perfect},
                    Row{200, DriftPrizeType::Excellent}, Row{300, DriftPrizeType::Outstanding},
                    Row{5000, DriftPrizeType::Outstanding}}) {
        GameData d;
        d.wonDriftPrize = true;  // the previous chain's prize
        d.drift = row.drift;
        d.CheckDriftPrize();
        EXPECT_EQ(d.wonDriftPrize, row.prize.has_value()) << row.drift;
        if (row.prize) EXPECT_EQ(d.driftPrizeType, *row.prize) << row.drift;
        // One chain adds one to a single counter: 300 also passes the two lower limits, but the
        // sum stays 1.
        EXPECT_EQ(d.perfects + d.excellents + d.outstanings, row.prize ? 1 : 0) << row.drift;
    }
}

TEST(GameData, ADriftChainCountsOnlyWhenItEndsWell) {
    GameData d;
    d.drift = 150;
    d.wonDriftPrize = true;
    // The argument says whether the chain failed. With false the 150 goes into the total and the
    // prize flag stays; with true the 90 is dropped, the total remains 150 and the flag is
    // cleared.
    d.DriftEnded(false);
    EXPECT_FLOAT_EQ(d.totalDrift, 150);
    EXPECT_TRUE(d.wonDriftPrize);
    d.drift = 90;
    d.DriftEnded(true);
    EXPECT_FLOAT_EQ(d.totalDrift, 150);
    EXPECT_FLOAT_EQ(d.drift, 0);
    EXPECT_FALSE(d.wonDriftPrize);
}

TEST(GameData, CompletionAndCupByMission) {
    struct Row {
        const char* name;
        MissionType mission;
        float target, gold, silver, bronze;
        int rank; float time, drift;
        bool completed, wonCup; CupType cup;
    };
    // Classic compares ranks and TimeTrial compares times, so lower is better and reaching a limit
    // exactly is enough; Drift completes at or above its target. Completion and cup are separate:
    // third place misses target 1 yet wins bronze, and a trial time of 0 completes but wins
    // nothing. A gold limit of 0 means no gold is offered, so 50 s earns silver. Without wonCup,
    // cup reads Gold and carries no meaning.
    const Row rows[] = {
        {"classic first", MissionType::Classic, 1, 1, 2, 3, 1, 90, 0, true, true, CupType::Gold},
        {"classic third", MissionType::Classic, 1, 1, 2, 3, 3, 90, 0, false, true, CupType::Bronz},
        {"classic fourth", MissionType::Classic, 1, 1, 2, 3, 4, 90, 0, false, false, CupType::Gold},
        {"classic between thresholds", MissionType::Classic, 1, 1, 3, 4, 2, 90, 0, false, true, CupType::Silver},
        {"trial silver when gold not offered", MissionType::TimeTrial, 90, 0, 60, 90, 0, 50, 0, true, true, CupType::Silver},
        {"trial exactly bronze", MissionType::TimeTrial, 90, 40, 60, 90, 0, 90, 0, true, true, CupType::Bronz},
        {"trial gold", MissionType::TimeTrial, 90, 40, 60, 90, 0, 39.5f, 0, true, true, CupType::Gold},
        {"trial too slow", MissionType::TimeTrial, 90, 40, 60, 90, 0, 90.01f, 0, false, false, CupType::Gold},
        {"trial no run closed", MissionType::TimeTrial, 90, 40, 60, 90, 0, 0, 0, true, false, CupType::Gold},
        {"arena wins no cup", MissionType::Drift, 500, 2000, 1000, 500, 0, 120, 800, true, false, CupType::Gold},
        {"arena short of target", MissionType::Drift, 500, 2000, 1000, 500, 0, 120, 499, false, false, CupType::Gold},
    };
    for (const Row& r : rows) {
        GameData d = Race(r.mission, r.target, r.gold, r.silver, r.bronze);
        d.rank = r.rank;
        d.gameTime = r.time;
        d.totalDrift = r.drift;
        EXPECT_EQ(d.CheckCompleted(), r.completed) << r.name;
        d.CheckCup();
        EXPECT_EQ(d.wonCup, r.wonCup) << r.name;
        EXPECT_EQ(d.cup, r.cup) << r.name;
    }
}

TEST(GameData, HighScoreOnlyOnTheMissionsOwnBoard) {
    GameData drift = Race(MissionType::Drift, 0, 0, 0, 0);
    drift.SetHiScore(ScoreType::Drift, 0);
    EXPECT_FALSE(drift.isHiScore) << "no points, no high score even without a best";
    drift.totalDrift = 900;
    drift.SetHiScore(ScoreType::Drift, 1000);
    EXPECT_FALSE(drift.isHiScore);
    drift.SetHiScore(ScoreType::Drift, 800);
    EXPECT_TRUE(drift.isHiScore);
    // Compared with 1e6 the 900 would lose, so a flag that is still true shows that the call did
    // not evaluate it.
    drift.SetHiScore(ScoreType::TimeTrial, 1e6f);
    EXPECT_TRUE(drift.isHiScore) << "another board leaves the flag";

    GameData trial = Race(MissionType::TimeTrial, 0, 0, 0, 0);
    trial.gameTime = 61;
    trial.SetHiScore(ScoreType::TimeTrial, 60);
    EXPECT_FALSE(trial.isHiScore);
    // For times a lower value wins, and 61 is not below 0; a best of 0 therefore needs its own
    // case.
    trial.SetHiScore(ScoreType::TimeTrial, 0);
    EXPECT_TRUE(trial.isHiScore) << "no best yet";
}

TEST(GameData, ScoreAndItsTextFollowTheMission) {
    GameData d = Race(MissionType::Classic, 1, 1, 2, 3);
    d.rank = 2;
    d.gameTime = 83.25f;
    d.totalDrift = 1234;
    EXPECT_FLOAT_EQ(d.ModeScore(), 2);
    EXPECT_EQ(d.ToString(), "2nd");
    d.missionType = MissionType::TimeTrial;
    EXPECT_FLOAT_EQ(d.ModeScore(), 83.25f);
    EXPECT_EQ(d.ToString(), d.GameTime());
    d.missionType = MissionType::Drift;
    EXPECT_FLOAT_EQ(d.ModeScore(), 1234);
    EXPECT_EQ(d.ToString(), "1,234HIT");
    // Rank, time and drift are all still set here, yet this mission uses none of them.
    d.missionType = MissionType::Survival;
    EXPECT_FLOAT_EQ(d.ModeScore(), 0);
    EXPECT_EQ(d.ToString(), "");
}
