/*
 * Keeps meshes in one map built on first use; ownership is shared, so Clear frees only those
 * nobody else holds.
 */
#include "engine/core/MeshLibrary.h"

#include <map>

namespace {
std::map<std::string, MeshPtr>& Meshes() {
    static std::map<std::string, MeshPtr> meshes;
    return meshes;
}
}  // namespace

void MeshLibrary::Register(const std::string& name, MeshPtr mesh) { Meshes()[name] = std::move(mesh); }

MeshPtr MeshLibrary::Find(const std::string& name) {
    auto it = Meshes().find(name);
    return it == Meshes().end() ? nullptr : it->second;
}

void MeshLibrary::Clear() { Meshes().clear(); }
