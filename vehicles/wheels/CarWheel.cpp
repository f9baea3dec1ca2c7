/*
 * Prepares the wheel in `Start`, then runs ray, suspension and friction in that order each `Step`,
 * because the last two read the hit stored by the ray.
 */
#include "vehicles/wheels/CarWheel.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/car/VehicleController.h"

void CarWheel::Start() {
    Bind();
    if (const VehicleController* c = car.get()) MaxRpm = c->engine.TopSpeed / (2.0f * Math::PI * radius) * 60.0f;
    prepared_ = true;
}

void CarWheel::Step() {
    Rigidbody* body = rb.get();
    if (!body || !car) return;
    deltaTime = Time::deltaTime();  // the frame's delta time by design, unlike Wheel's fixed step
    CastRay();
    Suspension(*body, 1.5f);
    FrictionAndDrive(*body, false);
}
