#pragma once
#include <string>

#include "foundation/Vehicle.h"

/// The vehicle record of a catalogue asset with the name of its body mesh renderer.
struct VehicleSettings {
    Vehicle vehicle;
    std::string vehicleMesh;
};
