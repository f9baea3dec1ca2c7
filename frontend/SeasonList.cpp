/*
 * Builds the season tiles on the first enable and refreshes them on later ones, clearing the
 * selected menu season each time. A new tile is given its season and the events window; a refresh
 * lets each active tile read again the season it already holds.
 */
#include "frontend/SeasonList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayout.h"
#include "foundation/Custom.h"
#include "foundation/Season.h"
#include "foundation/WindowUI.h"
#include "frontend/SeasonNode.h"
#include "race/GameManager.h"

void SeasonList::OnEnable() {
    if (!grid) grid = GetComponentInChildren<GridLayout>(true);
    GameManager::selectedMenuSeason = nullptr;
    if (!created) AddChildren();
    else UpdateChildren();
}

void SeasonList::AddChildren() {
    created = true;
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->careerDB() || !grid || !seasonNodePrefab) return;
    for (Season* s : gm->Seasons()) {
        // A null season, or a tile without a SeasonNode, is passed over and the rest still get
        // built.
        if (!s) continue;
        GameObject* tile = Custom::CreateObject(seasonNodePrefab, grid->transform());
        auto* node = tile ? tile->GetComponent<SeasonNode>() : nullptr;
        if (!node) continue;
        tile->setName("SeasonTile_" + s->id);
        node->Set(s, windowUI);
    }
    grid->Reposition();
}

void SeasonList::UpdateChildren() {
    if (!grid) return;
    for (Transform* child : grid->transform()->children()) {
        // Inactive children keep their old contents.
        if (!child->gameObject()->activeSelf()) continue;
        if (auto* node = child->gameObject()->GetComponent<SeasonNode>()) node->Set();
    }
    grid->Reposition();
}
