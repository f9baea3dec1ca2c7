#include "frontend/EventList.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayout.h"
#include "foundation/Custom.h"
#include "foundation/Season.h"
#include "frontend/EventNode.h"
#include "frontend/MenuManager.h"

void EventList::OnEnable() {
    if (!grid) grid = GetComponentInChildren<GridLayout>(true);
    if (grid) {
        // Every tile goes, the hidden ones (events on unknown tracks) too, so none pile up.
        std::vector<Ref<GameObject>> doomed;
        for (Transform* child : grid->transform()->children()) doomed.emplace_back(child->gameObject());
        for (auto& tile : doomed)
            if (tile) Object::Destroy(tile.get());
    }
    if (!MenuManager::selectedSeason) {
        StartCoroutine(StepBack());
        return;
    }
    CreateEvents();
}

Routine EventList::StepBack() {
    // The window is enabled while it opens, before the back stack holds it: step back once it
    // is the top, so the back step leaves this window rather than the one below it.
    co_await NextFrame{};
    if (!MenuManager::selectedSeason)
        if (MenuManager* menu = MenuManager::Instance) menu->GoBack(true);
}

void EventList::CreateEvents() {
    Season* season = MenuManager::selectedSeason;
    if (!grid || !season || !eventPrefab) return;
    int n = 0;
    for (CareerEvent& event : season->careerEvents) {
        GameObject* tile = Custom::CreateObject(eventPrefab, grid->transform());
        auto* node = tile ? tile->GetComponent<EventNode>() : nullptr;
        if (!node) continue;
        tile->setName("EventTile_" + std::to_string(n++));
        node->Set(&event);
    }
    grid->Reposition();
}
