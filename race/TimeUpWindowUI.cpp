#include "race/TimeUpWindowUI.h"

#include "race/LevelManager.h"
#include "race/TryAgainCounter.h"
#include "services/GameAds.h"

void TimeUpWindowUI::OnEnable() {
    const bool video = GameAds::RewardedReady(GameAds::RewardedSlot::Continue);
    purchaseMode = !video;
    if (watchVideoButton) watchVideoButton->SetActive(video);
    if (purchaseButton) purchaseButton->SetActive(!video);
}

void TimeUpWindowUI::ChangeToPurchaseMode() {
    purchaseMode = true;
    if (watchVideoButton) watchVideoButton->SetActive(false);
    if (purchaseButton) purchaseButton->SetActive(true);
    if (counter) counter->Restart();
}

void TimeUpWindowUI::PurchaseContinue() {
    if (counter) counter->StopCounter();
    if (LevelManager* lm = LevelManager::Instance) lm->PurchaseContinue();
}
