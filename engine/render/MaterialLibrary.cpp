/*
 * Keeps one process-wide map from name to shared material; Find() returns a shared pointer, so a
 * material already handed out outlives Clear() or replacement.
 */
#include "engine/render/MaterialLibrary.h"

#include <map>

namespace {
std::map<std::string, MaterialPtr>& Materials() {
    static std::map<std::string, MaterialPtr> materials;
    return materials;
}
}  // namespace

void MaterialLibrary::Register(const std::string& name, MaterialPtr material) { Materials()[name] = std::move(material); }

MaterialPtr MaterialLibrary::Find(const std::string& name) {
    auto it = Materials().find(name);
    return it == Materials().end() ? nullptr : it->second;
}

void MaterialLibrary::Clear() { Materials().clear(); }
