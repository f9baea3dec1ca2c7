/*
 * Keeps named builder functions and turns them into game objects. Instantiate creates an empty
 * object, lets the builder fill it, attaches it to the parent and only then wakes it, so Awake
 * sees the finished object. Guards nest, so a prefab built inside another builder is woken with
 * the outer one.
 */
#include "engine/core/Prefab.h"

#include <deque>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectSystem.h"

namespace {
std::deque<Prefab>& Registry() {  // deque: pointers stay valid as it grows
    static std::deque<Prefab> r;
    return r;
}
}  // namespace

const Prefab* Prefab::Register(const std::string& name, Builder builder) {
    // A known name gets the new builder in place, so pointers handed out earlier build the new
    // version.
    for (auto& p : Registry())
        if (p.name_ == name) {
            p.builder_ = std::move(builder);
            return &p;
        }
    Prefab p;
    p.name_ = name;
    p.builder_ = std::move(builder);
    Registry().push_back(std::move(p));
    return &Registry().back();
}

const Prefab* Prefab::Find(const std::string& name) {
    for (auto& p : Registry())
        if (p.name_ == name) return &p;
    return nullptr;
}

std::vector<std::string> Prefab::Names() {
    std::vector<std::string> out;
    for (auto& p : Registry()) out.push_back(p.name_);
    return out;
}

GameObject* Prefab::Instantiate(const std::string& name, Transform* parent, bool worldPositionStays) {
    const Prefab* p = Find(name);
    if (!p) {
        Log::Error("no prefab named '" + name + "'");
        return nullptr;
    }
    return Instantiate(p, parent, worldPositionStays);
}

GameObject* Prefab::Instantiate(const Prefab* prefab, Transform* parent, bool worldPositionStays) {
    if (!prefab) {
        Log::Error("Instantiate of a missing prefab");
        return nullptr;
    }
    GameObject* go;
    {
        ObjectSystem::WakeGuard guard;
        go = GameObject::Create(prefab->name_ + "(Clone)");
        try {
            if (prefab->builder_) prefab->builder_(*go);
        } catch (const std::exception& e) {
            // A failed builder is logged, and the object is still attached, woken and returned
            // with whatever was built.
            Log::Error("prefab '" + prefab->name_ + "' failed to build: " + e.what());
        }
        if (parent) go->transform()->SetParent(parent, worldPositionStays);
    }
    if (!ObjectSystem::wakeSuppressed()) ObjectSystem::WakeTree(go);
    return go;
}

GameObject* Prefab::Instantiate(const Prefab* prefab, Vector3 position, const Quaternion& rotation, Transform* parent) {
    GameObject* go;
    {
        // This outer guard keeps the inner call from waking the object before its position and
        // rotation are set.
        ObjectSystem::WakeGuard guard;
        go = Instantiate(prefab, parent, false);
        if (go) go->transform()->SetPositionAndRotation(position, rotation);
    }
    if (go && !ObjectSystem::wakeSuppressed()) ObjectSystem::WakeTree(go);
    return go;
}
