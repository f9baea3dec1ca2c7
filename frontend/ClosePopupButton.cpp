/*
 * A click asks the menu manager, if there is one, for the main screen.
 */
#include "frontend/ClosePopupButton.h"

#include "frontend/MenuManager.h"

void ClosePopupButton::OnClick() {
    if (MenuManager* menu = MenuManager::Instance) menu->ShowMainScreen();
}
