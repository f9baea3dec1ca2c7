#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/AchieveCondition.h"
#include "foundation/ModeClass.h"

/// The platforms an achievement exists on (0-based).
enum class SocialPlatform { Android, iOS, Both };

/// One achievement with its platform id and the conditions that earn it.
struct Achievement {
    std::string title;
    std::string androidId;  // the platform game-services achievement id
    std::string iosId;
    int gsId = 0;
    SocialPlatform socialPlatform = SocialPlatform::Both;
    std::string description;
    std::string unachievedDescription;
    int64_t lastReportedDate = 0;       // UTC seconds
    ModeClass mode = ModeClass::None;   // when set, tracked only in races of that mode class
    bool completed = false;             // mirror of the player's progress
    bool allCond = false;
    std::string atlas;
    std::string spritename;
    std::string achievementId;  // the game's key: the player's earned list holds these ids
    std::vector<AchieveCondition> conditions;
};
