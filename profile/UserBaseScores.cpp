// Leaderboard scores and achievements against the game services. Stand-ins until the server
// work lands.
#include "profile/UserBase.h"

void UserBase::SyncScores() {}
void UserBase::SyncAchievements() {}
