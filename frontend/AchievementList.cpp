/*
 * Fills a grid with rows from the game manager's achievements whenever the object is enabled,
 * removing the earlier rows first so that none appear twice.
 */
#include "frontend/AchievementList.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayout.h"
#include "foundation/Custom.h"
#include "frontend/AchievementNode.h"
#include "race/GameManager.h"

void AchievementList::OnEnable() { Build(); }

void AchievementList::Build() {
    if (!m_grid) m_grid = GetComponentInChildren<GridLayout>(true);
    GridLayout* grid = m_grid;
    if (!grid) return;
    // Done before the next check, so without a game manager or template the list is left empty.
    Custom::DestroyChildren(grid->transform());
    const GameManager* gm = GameManager::Instance;
    if (!gm || !achievementPrefab) return;
    int n = 0;
    for (const Achievement& a : gm->achievements()) {
        GameObject* row = Custom::CreateObject(achievementPrefab, grid->transform());
        auto* node = row ? row->GetComponent<AchievementNode>() : nullptr;
        if (!node) continue;
        // The number advances only for rows with a node, so names stay consecutive.
        row->setName("AchievementRow_" + std::to_string(n++));
        node->Set(a);
    }
    grid->Reposition();
}
