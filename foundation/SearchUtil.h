#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "foundation/Custom.h"

namespace KelLib::Utils {
/// Depth-first searches of the object tree.
struct SearchUtil {
    /// First transform named searchName under (and including) searchIn; null for a null root.
    static Transform* FindRecursive(Transform* searchIn, const std::string& searchName, bool caseSens = true) {
        return Custom::SearchHierarchyForBone(searchIn, searchName, caseSens);
    }
    template <class T>
    static T* FindRecursive(Transform* searchIn, const std::string& searchName, bool caseSens = true) {
        Transform* t = FindRecursive(searchIn, searchName, caseSens);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    /// The T component of the first object with the tag; null for an empty tag.
    template <class T>
    static T* FindWithTag(const std::string& tag) {
        if (tag.empty()) return nullptr;
        GameObject* go = GameObject::FindWithTag(tag);
        return go ? go->GetComponent<T>() : nullptr;
    }
};
}  // namespace KelLib::Utils
