#pragma once
#include "vehicles/wheels/RaycastWheel.h"

/// The older raycast wheel: the same ray, suspension, visual and friction as `Wheel`, without
/// wheel speed, grip factors or tyre marks (its grips and `RPM` keep the values set on it). It
/// prepares itself on its first frame and always applies its friction and drive.
class CarWheel : public RaycastWheel {
public:
    /// Wheel speed at the engine's top speed, revolutions per minute (set when prepared).
    float MaxRpm = 0;

    /// Stores the brake torque (N·m); nothing else follows from it.
    void ApplyBrakeTorque(float torque) { brakeTorque = torque; }
    /// True once the wheel has prepared itself (its first frame).
    bool prepared() const { return prepared_; }
    /// One physics step with the frame's delta time (the engine calls it through FixedUpdate).
    void Step();

protected:
    void Start() override;
    void FixedUpdate() override { Step(); }

private:
    bool prepared_ = false;
};
