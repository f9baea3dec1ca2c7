#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

/// The 32 object layers and their names; masks are bit sets of layers.
class LayerMask {
public:
    uint32_t value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(uint32_t v) : value(v) {}
    constexpr operator uint32_t() const { return value; }

    /// Layer number of a name, or -1 when no layer has that name.
    static int NameToLayer(std::string_view name);
    /// Name of a layer, or "" for an unnamed one.
    static std::string LayerToName(int layer);
    static void SetLayerName(int layer, const std::string& name);
    /// Mask of the named layers (unknown names are ignored).
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    /// Clears the game's names, keeping the engine's built-in ones.
    static void ResetNames();
    static constexpr uint32_t Everything = 0xFFFFFFFFu;
};
