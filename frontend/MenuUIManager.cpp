#include "frontend/MenuUIManager.h"

void MenuUIManager::ShowPopupHeader(bool show) { (void)show; }
void MenuUIManager::SetMenuTitle(const std::string& localize_key) { (void)localize_key; }
void MenuUIManager::Awake() {}
