#include "race/CheckpointMarker.h"

#include "engine/core/GameObject.h"

void CheckpointMarker::OnUpdate(bool isVisible) {
    // The checkpoint waits inactive until the race places it.
    const bool shown = isVisible && target && target->gameObject()->activeInHierarchy();
    Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (child->activeSelf() != shown) child->SetActive(shown);
    }
}
