/*
 * Copies the template's values into the engine, assist, effects and wheels; empty gear ratios and
 * an unset colour leave the present values alone, while the other values are written
 * unconditionally.
 */
#include "vehicles/car/CarTemplateTuning.h"

#include "engine/core/GameObject.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/wheels/Wheel.h"

void CarTemplateTuning::ApplyTo(VehicleController& car) const {
    if (!gearRatios.empty()) car.engine.GearRatios = gearRatios;
    car.engine.EffectiveGearRatio = effectiveGearRatio;
    car.brakingAssist.intensity = assistIntensity;
    car.brakingAssist.maxSteerAngle = assistMaxSteerAngle;
    if (stopsOnColor) car.visuals.stopsOnColor = *stopsOnColor;
    for (Wheel* w : car.gameObject()->GetComponentsInChildren<Wheel>(true)) w->powered = burnout;
}
