#pragma once
#include <string>
#include <vector>

#include "foundation/LicenseAI.h"
#include "foundation/LicenseMissionType.h"
#include "foundation/ReplayData.h"

/// One course of a licence.
struct LicenseCourse {
    int index = 0;  // the course's number within its licence (key of the player's records)
    std::string vehicleId;
    std::string title;
    std::string description;
    float goldCupScore = 0;
    float silverCupScore = 0;
    float bronzeCupScore = 0;
    std::vector<LicenseAI> ais;
    bool completed = false;  // mirror of the player's progress
    LicenseMissionType missionType = LicenseMissionType::Drive;
    ReplayData replayData;  // the demonstration run
};
