/*
 * Smooths the engine's RPM share into a gauge fill and rounds the scaled speed to whole km/h.
 */
#include "vehicles/Telemeter.h"

#include "vehicles/VehicleController.h"

namespace CarModules {

void Telemeter::Update(float deltaTime) {
    if (!car) return;
    RPMFill = Mathf::Lerp(RPMFill, car->engine.RPM / car->engine.maxRPM, deltaTime * 12.0f);
    SpeedKMH = Mathf::RoundToInt(car->Speed() * 3.6f * speedManipulator);
}

}  // namespace CarModules
