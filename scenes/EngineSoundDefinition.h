#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "foundation/VehicleClass.h"

/// The car sounds as the designers give them in content/engines.json: for each car class the
/// engine layers (generated clips by name, volume and pitch curves over the rpm fraction
/// rpm / maxRPM), its turbo or supercharger, and the shift, skid and crash sounds every car shares.
struct EngineSoundDefinition {
    struct Layer {
        std::string clip;
        AnimationCurve volume;
        AnimationCurve pitch;  // the limiter layer plays at the high layer's pitch
    };
    struct Turbo {
        std::string loopClip, maxRpmLoopClip, shortShotClip, longShotClip;
        float volume = 1;
        float longShotThreshold = 0.8f;
        AnimationCurve volumeCurve, pitchCurve, shotVolumeCurve, shotPitchCurve;
    };
    struct Supercharger {
        std::string onLoopClip, offLoopClip;
        float volume = 1;
        AnimationCurve volumeCurve, pitchCurve;
    };
    struct Engine {
        VehicleClass vehicleClass = VehicleClass::Rally2WD;
        float volume = 1;
        float pitchMultiplier = 1;
        Layer idle, low, medium, high, limiter;
        std::optional<Layer> reversing;
        std::optional<Turbo> turbo;
        std::optional<Supercharger> supercharger;
    };

    float minDistance = 1, maxDistance = 50;
    /// Gain over distance / maxDistance.
    AnimationCurve rolloff;
    std::string shiftClip, exhaustClip;
    float shiftVolume = 0.2f, exhaustVolume = 1;
    std::string skidClip;
    float skidVolume = 0.2f;
    AnimationCurve skidVolumeCurve, skidPitchCurve;
    std::string crashClip;
    float crashVolume = 0.2f;
    /// One per car class, each class once.
    std::vector<Engine> engines;

    /// The engine of a class, or null when the file gives it none.
    const Engine* Find(VehicleClass vehicleClass) const;

    /// Reads and checks the file; throws a ContentError "file: field: reason".
    static EngineSoundDefinition Parse(const std::string& text, const std::string& source);
};
