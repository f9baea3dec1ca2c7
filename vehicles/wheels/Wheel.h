#pragma once
#include "vehicles/wheels/RaycastWheel.h"

/// A raycast wheel: each physics step it casts a ray to the ground, computes its wheel speed
/// and grip, and applies the suspension, tyre friction and drive forces to the car's body at the
/// contact point; each frame it lays tyre marks while it slips. Stepped by the engine.
class Wheel : public RaycastWheel {
public:
    float showMarkSkidLimit = 0.5f;
    float maxSkidIntensity = 18;
    int lastSkid = -1;
    float lastFixedUpdateTime = 0;
    float burnoutFactor = 0;
    float burnoutGrip = 1;
    float sideSlideFactorTarget = 0;
    float sideSlideGrip = 1;
    float spinoutFactorTarget = 0, spinoutFactor = 0;
    float spinoutGrip = 1;
    Vector3 relativeVelocity;
    float rbAngularVelocity = 0;
    float lastSideGrip = 1;
    float burnoutRpm = 0;

    /// Sets the brake torque and the rolling friction that goes with it.
    void ApplyBrakeTorque(float torque);

    /// One physics step (the engine calls it through FixedUpdate).
    void Step();
    /// Rebinds the body and controller found among the parents (after components were added).
    void Bind() override;

protected:
    void Awake() override;
    void FixedUpdate() override { Step(); }
    void Update() override;

private:
    void GripFactors(Rigidbody& body);
};
