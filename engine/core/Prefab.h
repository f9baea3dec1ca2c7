#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"

class GameObject;
class Transform;

/// A named object template: a builder that fills a fresh root object. Content refers to
/// prefabs by name; Instantiate runs the builder and then wakes the new subtree.
class Prefab {
public:
    using Builder = std::function<void(GameObject& root)>;

    /// Registers (or replaces) a prefab; returns a pointer that stays valid for the process.
    static const Prefab* Register(const std::string& name, Builder builder);
    static const Prefab* Find(const std::string& name);
    static std::vector<std::string> Names();

    /// Builds a copy under parent (local pose from the builder) or at the origin.
    static GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr, bool worldPositionStays = false);
    static GameObject* Instantiate(const std::string& name, Transform* parent = nullptr, bool worldPositionStays = false);
    /// Builds a copy at a world pose.
    static GameObject* Instantiate(const Prefab* prefab, Vector3 position, const Quaternion& rotation,
                                   Transform* parent = nullptr);

    const std::string& name() const { return name_; }

private:
    std::string name_;
    Builder builder_;
};

inline GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr, bool worldPositionStays = false) {
    return Prefab::Instantiate(prefab, parent, worldPositionStays);
}
inline GameObject* Instantiate(const Prefab* prefab, Vector3 position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
    return Prefab::Instantiate(prefab, position, rotation, parent);
}
