/*
 * Derives payouts and the completion target from the cups: outside Classic, the bronze score is
 * the target.
 */
#include "foundation/LevelValues.h"

int LevelValues::GetCupMoney(CupType cup) const {
    if (cup == CupType::Gold) return goldCup.money;
    if (cup == CupType::Silver) return silverCup.money;
    return bronzeCup.money;
}

float LevelValues::GetTargetScore() const {
    return missionType == MissionType::Classic ? 1.0f : bronzeCup.score;
}
