/*
 * Fills a mode tile whenever it is enabled and guards its click, building the mode before the base
 * button's click runs.
 */
#include "frontend/ModeNode.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "foundation/MenuTree.h"
#include "foundation/ModeObj.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"

void ModeNode::OnEnable() {
    MenuButton::OnEnable();
    isInteractible = true;
    if (GameManager* gm = GameManager::Instance) gm->Reset();
    Set(modeObj);
}

void ModeNode::Set(const ModeObj* obj) {
    modeObj = obj;
    if (!obj) return;
    modeSetting = &obj->modeCore;
    if (title) title->setText(modeSetting->title);
    if (auto* tree = dynamic_cast<MenuTree*>(windowUI.get())) window = tree->window;
    // Must follow the copy above, which replaces the whole record and would discard this list.
    if (objToActive) window.objsToActive = std::vector<Ref<GameObject>>{objToActive};
    FillDetails();
}

void ModeNode::FillDetails() {
    GameManager* gm = GameManager::Instance;
    if (detailLables.empty() || !modeSetting || modeSetting->modeType != ModeClass::Career || !gm) return;
    if (TextLabel* first = detailLables.front()) first->setText(gm->GetCareerProgress());
}

void ModeNode::OnClick() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !modeSetting) return;
    // The licence mode is exempt, since a player without a licence could otherwise enter no mode
    // at all.
    if (modeSetting->modeType == ModeClass::LicenseMode || gm->HasAnyLicense()) {
        gm->CreateMode(modeSetting);
        // A season left over here would make MenuManager::OpenEventsWindow reopen the career
        // lists.
        GameManager::selectedMenuSeason = nullptr;
        MenuButton::OnClick();
        return;
    }
    if (TopMsgUI::Instance)
        TopMsgUI::Instance->Message(TopMsgType::Error, "WARNING", "You must have obtained one license at least.");
}
