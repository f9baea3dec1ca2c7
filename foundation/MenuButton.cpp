#include "foundation/MenuButton.h"

void MenuButton::OnClick() {}
void MenuButton::Awake() {}
void MenuButton::OnEnable() { isInteractible = true; }
Routine MenuButton::Press() { co_return; }
