#pragma once
#include <string>

#include "foundation/CupType.h"
#include "foundation/MissionType.h"
#include "foundation/ScoreMoney.h"

/// The set-up of one race: mission, scene, laps, countdown, money limits and cups.
class LevelValues {
public:
    MissionType missionType = MissionType::Classic;
    std::string sceneName;
    int laps = 1;
    float countDownTimer = 0;  // seconds
    int modeMaxMoney = 0;
    float modDriftParaCarpan = 1;  // drift money multiplier
    ScoreMoney goldCup;
    ScoreMoney silverCup;
    ScoreMoney bronzeCup;

    /// Reward of a cup: gold, silver, and the bronze money for any other value.
    int GetCupMoney(CupType cup) const;
    /// Score to reach: 1 (finish first) for Classic, else the bronze threshold.
    float GetTargetScore() const;
};
