#include "foundation/UIMenu.h"

void UIMenu::Click() {}
void UIMenu::ClickBackButton(float delay) { (void)delay; }
void UIMenu::SetBackButtonInteractible(bool v) { (void)v; }
void UIMenu::Awake() {}
