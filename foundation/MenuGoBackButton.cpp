#include "foundation/MenuGoBackButton.h"

void MenuGoBackButton::OnClick() {}
void MenuGoBackButton::Update() {}
void MenuGoBackButton::OnEnable() { interactible = true; }
void MenuGoBackButton::OnDisable() { interactible = true; }
