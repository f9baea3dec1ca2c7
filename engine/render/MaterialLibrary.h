#pragma once
#include <string>

#include "engine/render/Material.h"

/// Shared materials by name, for game code that content hands a material's name (paint styles)
/// and that cannot reach the builder that made it. Registering a name again replaces it.
class MaterialLibrary {
public:
    static void Register(const std::string& name, MaterialPtr material);
    /// The material of that name, or null.
    static MaterialPtr Find(const std::string& name);
    static void Clear();
};
