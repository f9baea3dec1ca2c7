#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Achievement.h"

/// The achievement catalogue; the game reads achievements directly.
class AchievementsDB {
public:
    std::vector<Achievement> achievements;
    std::unordered_map<std::string, Achievement*> achievementById;  // filled by Init; first id wins

    /// Clears the completion flags, takes each achievement's id from its platform id and indexes it.
    void Init();
    /// Appends an achievement whose id is not listed yet (logged); a listed id changes nothing.
    void AddAchievementIfNotExist(const Achievement& achievement);

private:
    void Index();
};
