/*
 * Keeps the achievement list and a lookup from id to record. The lookup holds raw pointers into
 * the vector, so it is rebuilt when an achievement is appended after indexing.
 */
#include "foundation/AchievementsDB.h"

#include <algorithm>

#include "foundation/Custom.h"

void AchievementsDB::Init() {
    for (Achievement& a : achievements) {
        a.completed = false;
        for (AchieveCondition& c : a.conditions) c.completed = false;
        a.achievementId = a.androidId;
    }
    Index();
}

void AchievementsDB::Index() {
    achievementById.clear();
    // emplace leaves an existing key alone, so of two records with the same id the earlier one
    // stays reachable.
    for (Achievement& a : achievements) achievementById.emplace(a.achievementId, &a);
}

void AchievementsDB::AddAchievementIfNotExist(const Achievement& achievement) {
    const bool listed = std::any_of(achievements.begin(), achievements.end(),
                                    [&](const Achievement& a) { return a.achievementId == achievement.achievementId; });
    if (listed) return;
    Custom::DebugLog("BAŞARIM DB YE EKLENECEK: " + achievement.title, Custom::DebugType::GameServices);
    achievements.push_back(achievement);
    // Appending may move the records: an index built by Init must point at the new places.
    if (!achievementById.empty()) Index();
}
