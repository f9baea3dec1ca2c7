/*
 * Writes the level's current continue price on the label at each enabling, as a bare amount.
 */
#include "race/TryAgainPriceUI.h"

#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "race/LevelManager.h"

void TryAgainPriceUI::OnEnable() {
    LevelManager* lm = LevelManager::Instance;
    TextLabel* label = price.get();
    if (!lm || !label) return;
    label->setText(Custom::ToString(lm->CalculateContinuePrice().amount));
}
