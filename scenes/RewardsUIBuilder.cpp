#include "scenes/RewardsUIBuilder.h"

void RewardsUIBuilder::BuildMenu(const UIKit&, GameObject*, MenuTree*) {}
GameObject* RewardsUIBuilder::BuildDailyRewards(const UIKit&, GameObject*) { return nullptr; }
