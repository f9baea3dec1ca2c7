#pragma once
#include <string>

#include "foundation/CupType.h"
#include "foundation/DriftPrizeType.h"
#include "foundation/MissionType.h"
#include "foundation/ScoreType.h"

/// One race's running values and its result: timers, rank, distance, the drift chain and its
/// prizes, checkpoints, the final time, completion, the cup and the money paid. The level
/// manager makes a fresh one for each race, feeds it while the race runs and closes it at game
/// over; the HUD, the results and the statistics read it.
class GameData {
public:
    MissionType missionType = MissionType::Classic;
    float countDownTimer = 0;  // seconds left in a timed race
    float lapTimer = 0;        // seconds driven in the current run
    float targetScore = 0;     // completion threshold
    float goldCupScore = 0, silverCupScore = 0, bronzeCupScore = 0;
    int totalCheckpoints = 0;
    int rank = 0;         // finishing position, 1 = first
    float distance = 0;   // metres along the route
    float drift = 0;      // points of the chain in progress
    float totalDrift = 0; // points of every completed chain
    int outstanings = 0;
    int perfects = 0;
    int excellents = 0;
    DriftPrizeType driftPrizeType = DriftPrizeType::Perfect;
    bool wonDriftPrize = false;
    bool isHiScore = false;
    float gameTime = 0;   // seconds: the best run closed by GameOver
    bool completed = false;
    CupType cup = CupType::Gold;
    bool wonCup = false;
    int money = 0;
    int checkpointMoney = 0;
    int driftMoney = 0;
    int cupMoney = 0;

    /// Stores the race's scoring values (scores in the mission's unit: rank, seconds or points).
    void Initialize(MissionType missionType, float targetScore, float countDownTimer, float goldCupScore,
                    float silverCupScore, float bronzeCupScore);
    /// Advances the lap timer and, while time is left, the countdown by deltaTime seconds.
    void _Update(float deltaTime);
    /// Ends the chain in progress: a failed chain loses its prize, a good one counts in totalDrift.
    void DriftEnded(bool failed);
    /// Rates the chain in progress against the settings' prize limits.
    void CheckDriftPrize();
    /// Marks a high score when the race beats bestScore (0: no best yet) on the mission's own board.
    void SetHiScore(ScoreType scoreType, float bestScore);
    /// Closes the run: gameTime keeps the shorter of the runs, the lap timer starts again.
    void GameOver();
    /// Whether the race met its target (Classic, TimeTrial, Drift; others keep the flag).
    bool CheckCompleted();
    /// Decides the cup of a closed run.
    void CheckCup();
    /// Clears the prize counters and completion.
    void Reset();

    /// rank (Classic), gameTime (TimeTrial), totalDrift (Drift), else 0.
    float ModeScore() const;
    bool WonGoldCup() const { return wonCup && cup == CupType::Gold; }
    bool WonSilverCup() const { return wonCup && cup == CupType::Silver; }
    bool WonBronzeCup() const { return wonCup && cup == CupType::Bronz; }

    std::string GameTime() const;
    std::string Timer() const;
    std::string Rank() const;
    std::string Drift() const;
    std::string Checkpoints() const;
    /// The mission's score as text (rank, time or drift), empty for other missions.
    std::string ToString() const;
};
