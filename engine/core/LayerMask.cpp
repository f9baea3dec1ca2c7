/*
 * Name lookups, renames and mask building all share one table of 32 strings, where the index is
 * the layer number and an empty string marks an unnamed layer.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace {
std::array<std::string, 32>& Names() {
    // Built on first call, so static initialisers elsewhere can use it.
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this, an empty name would match the first unnamed slot, initially 3.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= 32) return;
    // Duplicates are accepted; NameToLayer then finds the lowest layer.
    Names()[static_cast<size_t>(layer)] = name;
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // "Water" and "UI" give 1<<4 | 1<<5 = 0x30.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

void LayerMask::ResetNames() {
    auto& n = Names();
    for (int i = 0; i < 32; ++i) n[static_cast<size_t>(i)].clear();
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}
