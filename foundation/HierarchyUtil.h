#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

namespace KelLib::Utils {
/// Instantiates templates under a parent.
struct HierarchyUtil {
    /// A copy of the template under parent; inWorldSpace keeps its world pose, else its local one.
    static GameObject* Create(const Prefab* templ, Transform* parent, bool inWorldSpace) {
        return Prefab::Instantiate(templ, parent, inWorldSpace);
    }
    /// The same, returning the copy's T component (added when missing).
    template <class T>
    static T* Create(const Prefab* templ, Transform* parent, bool inWorldSpace) {
        GameObject* go = Create(templ, parent, inWorldSpace);
        return go ? go->GetOrAddComponent<T>() : nullptr;
    }
};
}  // namespace KelLib::Utils
