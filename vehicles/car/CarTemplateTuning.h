#pragma once
#include <optional>
#include <vector>

#include "engine/core/Color.h"

#include "engine/core/Component.h"

class VehicleController;

/// The car template's tuning of the driven car: values that override the module and wheel
/// defaults. Plain data on the template root; CarSetup applies it once the car is assembled.
class CarTemplateTuning : public Component {
public:
    /// The gearbox's ratios, first gear first; empty keeps the engine's own.
    std::vector<float> gearRatios;
    /// Final drive ratio of the engine (with the gear ratios it sets the engine speed).
    float effectiveGearRatio = 3.0f;
    /// The driving assist's share of top speed given up in the sharpest bend, 0..1.
    float assistIntensity = 0.45f;
    /// The driving assist's steering-help gain.
    float assistMaxSteerAngle = 15.0f;
    /// Whether full throttle spins the tyres up (the wheels' burnout grip loss and wheel speed).
    bool burnout = true;
    /// The brake lights' glow colour (0..1 components); unset keeps the effects module's default.
    std::optional<Color> stopsOnColor;

    /// Writes the values into the controller's modules and the engine's wheels.
    void ApplyTo(VehicleController& car) const;
};
