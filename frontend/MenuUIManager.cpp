/*
 * Finds the title label on wake and lets callers hide the title or change its text.
 */
#include "frontend/MenuUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"

void MenuUIManager::Awake() {
    if (!menuTitleLocalize && menuTitleObj) menuTitleLocalize = menuTitleObj->GetComponentInChildren<TextLabel>(true);
}

void MenuUIManager::ShowPopupHeader(bool show) {
    if (GameObject* title = menuTitleObj.get()) title->SetActive(show);
}

void MenuUIManager::SetMenuTitle(const std::string& localize_key) {
    if (localize_key.empty()) {
        ShowPopupHeader(false);
        return;
    }
    // Changes the text only; a title hidden by an empty key stays hidden.
    if (TextLabel* label = menuTitleLocalize.get()) label->setText(localize_key);
}
