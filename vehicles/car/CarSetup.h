#pragma once
#include <string>

#include "foundation/VehicleLevelSpec.h"
#include "vehicles/car/PlayMode.h"

class GameObject;
class VehicleController;

/// Turns a spawned car body (a template copy or the fallback body) into a driven car: adds the
/// controller, the four raycast wheels, the anti-roll bar and the body styler, lets every
/// module find its objects, and initialises the controller with the technical level.
class CarSetup {
public:
    /// Adds the car's components to `car` and initialises it; null when the body lacks a wheel.
    static VehicleController* Apply(GameObject* car, const VehicleLevelSpec& spec, bool isArena = false,
                                    PlayMode playMode = PlayMode::Playing);
    /// Layers the wheels' rays hit: "Road" and "Default" (everything but the car's own layer
    /// when those names are not defined).
    static uint32_t GroundMask(int carLayer);
};
