#pragma once
#include <string>

#include "engine/core/Mesh.h"

/// Shared meshes by name, for game code that is handed a mesh's name by content and cannot reach
/// the builder that made it. Registering a name again replaces its mesh.
class MeshLibrary {
public:
    static void Register(const std::string& name, MeshPtr mesh);
    /// The mesh of that name, or null.
    static MeshPtr Find(const std::string& name);
    static void Clear();
};
