#include "foundation/AchievementsDB.h"

void AchievementsDB::Init() {
    for (Achievement& a : achievements) {
        a.completed = false;
        for (AchieveCondition& c : a.conditions) c.completed = false;
        a.achievementId = a.androidId;
        achievementById.emplace(a.achievementId, &a);
    }
}
