/*
 * Pushes the parent's rigid body forward while its speed is below maxVelocity. The held key acts
 * in the physics step and the key-down edge in the frame update, which then drops keyDown so that
 * one setting gives one kick.
 */
#include "vehicles/car/VehicleNitro.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/controls/DeviceInput.h"

void VehicleNitro::OnEnable() { rb = GetComponentInParent<Rigidbody>(); }

void VehicleNitro::FixedUpdate() {
    Rigidbody* body = rb.get();
    if (mode != Mode::Acceleration || !body || !(keyHeld || DeviceInput::Key(key))) return;
    if (body->velocity().magnitude() < maxVelocity) body->AddForce(transform()->forward() * value, ForceMode::Acceleration);
}

void VehicleNitro::Update() {
    Rigidbody* body = rb.get();
    if (mode == Mode::Impulse && body && (keyDown || DeviceInput::KeyDown(key)) && body->velocity().magnitude() < maxVelocity)
        body->AddForce(transform()->forward() * value, ForceMode::VelocityChange);
    keyDown = false;
}
