#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

/// A car's build as the designers give it in content/cars/<vehicleId>.json: body size and
/// shape, wheel layout, mass and centre of mass, colours. Lengths in metres, mass in kg.
struct CarDefinition {
    enum class Shape { Hatch, Sedan, Coupe, Suv };

    std::string vehicleId;
    Shape shape = Shape::Hatch;
    float length = 4.0f, width = 1.75f, height = 1.4f;
    float wheelBase = 2.5f, trackWidth = 1.5f, wheelRadius = 0.32f, wheelWidth = 0.22f;
    float mass = 1100.0f;
    /// The body's linear drag (velocity damping per second).
    float drag = 0.05f;
    /// In the car's axes from its origin (on the ground, midway between the axles).
    Vector3 centerOfMass{0, 0.35f, 0};
    Color body{0.9f, 0.9f, 0.9f}, glass{0.12f, 0.16f, 0.2f, 0.55f}, tyre{0.08f, 0.08f, 0.08f}, rim{0.7f, 0.7f, 0.72f};
    /// The gearbox's ratios, first gear first; empty keeps the engine's own.
    std::vector<float> gearRatios;
    /// The engine's final drive ratio (with the gear ratios it sets the engine speed at a road speed).
    float effectiveGearRatio = 3.0f;
    /// The driving assist's share of top speed given up in the sharpest bend, 0..1.
    float assistIntensity = 0.45f;
    /// The driving assist's steering-help gain (its maxSteerAngle).
    float assistMaxSteerAngle = 15.0f;
    /// Whether full throttle spins the tyres up (the wheels' burnout grip loss and wheel speed).
    bool burnout = true;

    /// Reads and checks a definition; throws a ContentError "file: field: reason".
    static CarDefinition Load(const std::string& path);
    static CarDefinition Parse(const std::string& text, const std::string& source);
};
