/*
 * Keeps the figures of a race and judges them by mission type: rank for Classic, time for
 * TimeTrial, points for Drift. _Update advances the timers, CheckDriftPrize and DriftEnded close a
 * drift chain, and GameOver turns the running timer into gameTime. The time-based verdicts read
 * gameTime, so GameOver has to come before CheckCompleted, SetHiScore and CheckCup.
 */
#include "foundation/GameData.h"

#include <algorithm>

#include "foundation/Custom.h"
#include "foundation/GameSetter.h"
#include "race/GameManager.h"

namespace {
// The drift prize limits of the settings, or their defaults before the manager exists.
const GameSetter& PrizeLimits() {
    // Static, because the function returns a reference that must outlive the call.
    static const GameSetter defaults;
    if (const GameManager* gm = GameManager::Instance) return gm->setter();
    return defaults;
}
}  // namespace

void GameData::Initialize(MissionType missionType_, float targetScore_, float countDownTimer_, float goldCupScore_,
                          float silverCupScore_, float bronzeCupScore_) {
    missionType = missionType_;
    targetScore = targetScore_;
    countDownTimer = countDownTimer_;
    goldCupScore = goldCupScore_;
    silverCupScore = silverCupScore_;
    bronzeCupScore = bronzeCupScore_;
}

// The countdown can end slightly below zero: 0.01 left and a step of 0.02 give -0.01, after which
// it stops. Test for 0 or less, not for exactly 0.
void GameData::_Update(float deltaTime) {
    lapTimer += deltaTime;
    if (countDownTimer > 0) countDownTimer -= deltaTime;
}

// A failed chain loses its points, a good one adds them to the total. The chain is zeroed either
// way, so CheckDriftPrize has to run first to see it.
void GameData::DriftEnded(bool failed) {
    if (failed) wonDriftPrize = false;
    else totalDrift += drift;
    drift = 0;
}

// Tested from the highest prize down, so a chain that reaches several limits counts once, for the
// best of them. This relies on the limits rising from perfect to outstanding.
void GameData::CheckDriftPrize() {
    const GameSetter& limits = PrizeLimits();
    if (drift >= limits.outstandingLimit) {
        ++outstanings;
        driftPrizeType = DriftPrizeType::Outstanding;
    } else if (drift >= limits.excellentLimit) {
        ++excellents;
        driftPrizeType = DriftPrizeType::Excellent;
    } else if (drift >= limits.perfectLimit) {
        ++perfects;
        driftPrizeType = DriftPrizeType::Perfect;
    } else {
        wonDriftPrize = false;
        return;
    }
    wonDriftPrize = true;
}

// A best score of 0 means none is stored yet. Drift must exceed the old best and time must fall
// below it, so an equal result is no record. When the score type does not fit the mission,
// isHiScore keeps its earlier value.
void GameData::SetHiScore(ScoreType scoreType, float bestScore) {
    if (missionType == MissionType::Drift && scoreType == ScoreType::Drift)
        isHiScore = totalDrift > 0 && (bestScore == 0 || bestScore < totalDrift);
    else if (missionType == MissionType::TimeTrial && scoreType == ScoreType::TimeTrial)
        isHiScore = bestScore == 0 || gameTime < bestScore;
}

void GameData::GameOver() {
    // Keeps the shortest time, with 0 meaning none yet: runs of 62.5, 61 and 65 leave 62.5, then
    // 61, then 61.
    gameTime = gameTime == 0 ? lapTimer : std::min(gameTime, lapTimer);
    lapTimer = 0;
}

// Classic needs the exact rank, so with a target of 3 a rank of 2 does not complete it. Mission
// types not listed return the value left from before.
bool GameData::CheckCompleted() {
    switch (missionType) {
        case MissionType::Classic: completed = targetScore == static_cast<float>(rank); break;
        case MissionType::TimeTrial: completed = gameTime <= targetScore; break;
        case MissionType::Drift: completed = totalDrift >= targetScore; break;
        default: break;
    }
    return completed;
}

void GameData::CheckCup() {
    if (gameTime == 0) {
        wonCup = false;
        return;
    }
    if (missionType == MissionType::Classic) {
        // Decided by thresholds, so a rank between two cup scores still gets the lower cup.
        const float r = static_cast<float>(rank);
        // With cup scores 1, 3 and 5, rank 2 misses gold but is within 3 and takes silver, while
        // rank 6 stops here.
        if (bronzeCupScore < r) {
            wonCup = false;
            return;
        }
        wonCup = true;
        cup = r <= goldCupScore ? CupType::Gold : r <= silverCupScore ? CupType::Silver : CupType::Bronz;
    } else if (missionType == MissionType::TimeTrial) {
        // A time slower than bronze ends the check before the better cups are compared.
        if (gameTime > bronzeCupScore) {
            wonCup = false;
            return;
        }
        wonCup = true;
        // A threshold of 0 means that cup is not offered.
        if (goldCupScore != 0 && gameTime <= goldCupScore) cup = CupType::Gold;
        else if (silverCupScore != 0 && gameTime <= silverCupScore) cup = CupType::Silver;
        else if (bronzeCupScore != 0 && gameTime <= bronzeCupScore) cup = CupType::Bronz;
    }
}

// Clears only the prize counters and the completed flag; times, total drift and cup keep their
// values.
void GameData::Reset() {
    outstanings = perfects = excellents = 0;
    completed = false;
}

// Gives the raw number behind the text that ToString shows for the same mission type.
float GameData::ModeScore() const {
    switch (missionType) {
        case MissionType::Classic: return static_cast<float>(rank);
        case MissionType::TimeTrial: return gameTime;
        case MissionType::Drift: return totalDrift;
        default: return 0;
    }
}

std::string GameData::GameTime() const { return Custom::Time2String(gameTime); }
std::string GameData::Timer() const { return Custom::Time2String(lapTimer); }
std::string GameData::Rank() const { return Custom::ToRank(static_cast<float>(rank)); }
std::string GameData::Drift() const { return Custom::ToHit(totalDrift); }
std::string GameData::Checkpoints() const { return Custom::ToCurrency(totalCheckpoints); }

std::string GameData::ToString() const {
    switch (missionType) {
        case MissionType::Classic: return Rank();
        case MissionType::TimeTrial: return GameTime();
        case MissionType::Drift: return Drift();
        default: return "";
    }
}
