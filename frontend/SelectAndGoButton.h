#pragma once
#include "engine/core/Behaviour.h"

/// The garage's go button: stores the shown car and its paint, spins and zooms the turntable
/// and starts the race a second later. A car that is not owned does nothing.
class SelectAndGoButton : public Behaviour {
public:
    /// The race loads this long after the click, seconds.
    static constexpr float kLaunchDelay = 1.0f;
    void OnClick();
    /// Stores the selection and marks the go tutorial; false (nothing done) for a car not owned.
    static bool SelectShownVehicle();
};
