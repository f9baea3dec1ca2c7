#pragma once
#include <memory>

#include "engine/core/AnimationCurve.h"

/// One technical level of a vehicle class: what the car controller applies for it.
class VehicleLevelSpec {
public:
    /// Torque factor over the normalised engine speed; shared between the specs cloned from this one.
    std::shared_ptr<AnimationCurve> motorCurve = std::make_shared<AnimationCurve>();
    float maxSpeed = 0;         // top speed, km/h
    float driftLimit = 0;       // skid limit of the drift detection
    float driftPoint = 0;       // drift points per physics step while drifting
    float speedMultiplier = 0;  // display multiplier of the car's speed
    int maxTorque = 0;          // maximum motor torque

    /// Copies the other level's values into this one; the motor curve object is shared, not copied.
    void Clone(const VehicleLevelSpec& m_defaultSpec);
};
