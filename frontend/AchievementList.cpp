#include "frontend/AchievementList.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayout.h"
#include "foundation/Custom.h"
#include "frontend/AchievementNode.h"
#include "race/GameManager.h"

namespace {
// Every row goes, whatever its active state: while the list is being enabled its old rows do
// not read as active yet, so a clear of the active children alone would keep them.
void ClearRows(GridLayout* grid) {
    std::vector<Ref<GameObject>> doomed;
    for (Transform* child : grid->transform()->children()) doomed.emplace_back(child->gameObject());
    for (const Ref<GameObject>& row : doomed)
        if (row) Object::Destroy(row.get());
}
}  // namespace

void AchievementList::OnEnable() { Build(); }

void AchievementList::Build() {
    if (!m_grid) m_grid = GetComponentInChildren<GridLayout>(true);
    GridLayout* grid = m_grid;
    if (!grid) return;
    ClearRows(grid);
    const GameManager* gm = GameManager::Instance;
    if (!gm || !achievementPrefab) return;
    int n = 0;
    for (const Achievement& a : gm->achievements()) {
        GameObject* row = Custom::CreateObject(achievementPrefab, grid->transform());
        auto* node = row ? row->GetComponent<AchievementNode>() : nullptr;
        if (!node) continue;
        row->setName("AchievementRow_" + std::to_string(n++));
        node->Set(a);
    }
    grid->Reposition();
}
