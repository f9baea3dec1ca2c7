#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/VehicleStyle.h"

class GaragePaintStyleButton;
class GridLayout;
class Prefab;
class Vehicle;
struct UserVehicle;

/// The shown car's paint tiles: one per paint style, the chosen one disabled. Choosing a style
/// is free: it shows on the model and, for an owned car, is stored.
class GaragePaintList : public Behaviour {
public:
    /// The list fades in over this long, seconds.
    static constexpr float kFadeIn = 0.15f;

    Ref<GridLayout> grid;
    const Prefab* styleButtonPrefab = nullptr;
    std::vector<Ref<GaragePaintStyleButton>> garagePaintStyleButtons;
    std::vector<VehicleStyle> stickers;
    const Vehicle* currentVehicle = nullptr;

    /// Rebuilds the tiles for the garage's shown car and selects its style.
    void Refresh();
    /// Chooses a style: stored (owned car), shown, and its tile disabled.
    void Paint(const std::string& id);
    /// The player's record of the list's car, null when not owned.
    UserVehicle* userVehicle() const;
};
