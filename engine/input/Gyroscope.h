#pragma once
#include "engine/core/Quaternion.h"

/// The device's motion sensor as the game reads it. On the desktop it is simulated from the
/// accelerometer value (keys, controller or script), so attitude and gravity stay consistent.
struct Gyroscope {
    bool enabled = false;
    /// Rotation of the device from lying flat, screen up.
    Quaternion attitude;
    /// Gravity in the device's axes, g.
    Vector3 gravity{0, 0, -1};
    /// Angular speed, rad/s.
    Vector3 rotationRate;
    /// Acceleration without gravity, g (always zero when simulated).
    Vector3 userAcceleration;
    float updateInterval = 1.0f / 60.0f;
};
