/*
 * Copies a template's tuning onto a car's controller and wheels; an empty gear list leaves the
 * controller's own ratios in place, while the other values overwrite unconditionally.
 */
#include "vehicles/CarTemplateTuning.h"

#include "engine/core/GameObject.h"
#include "vehicles/VehicleController.h"
#include "vehicles/Wheel.h"

void CarTemplateTuning::ApplyTo(VehicleController& car) const {
    if (!gearRatios.empty()) car.engine.GearRatios = gearRatios;
    car.engine.EffectiveGearRatio = effectiveGearRatio;
    car.brakingAssist.intensity = assistIntensity;
    car.brakingAssist.maxSteerAngle = assistMaxSteerAngle;
    for (Wheel* w : car.gameObject()->GetComponentsInChildren<Wheel>(true)) w->powered = burnout;
}
