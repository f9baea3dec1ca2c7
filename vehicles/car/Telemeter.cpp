/*
 * Smooths the engine's rpm share for display and converts speed to whole km/h.
 */
#include "vehicles/car/Telemeter.h"

#include "vehicles/car/VehicleController.h"

namespace CarModules {

void Telemeter::Update(float deltaTime) {
    if (!car) return;
    RPMFill = Math::Lerp(RPMFill, car->engine.RPM / car->engine.maxRPM, deltaTime * 12.0f);
    // At multiplier 1, 20 m/s reads 72.
    SpeedKMH = Math::RoundToInt(car->Speed() * 3.6f * speedManipulator);
}

}  // namespace CarModules
