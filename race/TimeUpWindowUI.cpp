#include "race/TimeUpWindowUI.h"

void TimeUpWindowUI::ChangeToPurchaseMode() {
    purchaseMode = true;
    if (watchVideoButton) watchVideoButton->SetActive(false);
    if (purchaseButton) purchaseButton->SetActive(true);
}
