#pragma once
#include <string_view>

#include "engine/core/Transform.h"

/// Depth-first search of a transform's descendants by exact name.
struct ChildSearch {
    /// The first descendant (depth-first, not root itself) named `name`, or null.
    static Transform* FindDeep(const Transform* root, std::string_view name) {
        if (!root) return nullptr;
        for (Transform* ch : root->children()) {
            if (ch->name() == name) return ch;
            if (Transform* t = FindDeep(ch, name)) return t;
        }
        return nullptr;
    }
};
