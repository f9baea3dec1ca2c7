#pragma once
#include <tuple>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/save/FieldTable.h"

/// One recorded sample of a car (a plain value).
struct Snapshot {
    Vector3 position;         // world position of the car's root, metres
    Quaternion rotation;      // world rotation of the car's root
    Vector3 velocity;         // m/s; zero for cars other than the player's
    Vector3 angularVelocity;  // rad/s; zero for cars other than the player's
    bool refreshed = false;   // the car was being put back on the route
    bool gasPressed = false;
    bool footbrakePressed = false;
    bool handbrakePressed = false;
    float steering = 0;  // -1 full left .. 1 full right

    /// Saved fields; `refreshed` is not written and reads back false.
    static constexpr auto Fields() {
        return std::tuple{MakeField("position", &Snapshot::position), MakeField("rotation", &Snapshot::rotation),
                          MakeField("velocity", &Snapshot::velocity),
                          MakeField("angularVelocity", &Snapshot::angularVelocity),
                          MakeField("gasPressed", &Snapshot::gasPressed),
                          MakeField("footbrakePressed", &Snapshot::footbrakePressed),
                          MakeField("handbrakePressed", &Snapshot::handbrakePressed),
                          MakeField("steering", &Snapshot::steering)};
    }
};
