#pragma once
#include <string>

#include "scenes/CarDefinition.h"

class GameObject;

/// A plain car: the template builder's player car from a default definition (the part names of
/// CarParts, body colliders, a rigid body). Used where no car template is registered (tests,
/// benchmarks, early drives).
class FallbackCarBody {
public:
    static constexpr float mass = 1200;          // kg
    static constexpr float wheelHeight = 0.36f;  // wheel centres above the root (= radius), m
    static constexpr float halfTrack = 0.8f;     // m
    static constexpr float halfBase = 1.3f;      // m

    /// The default definition the body is built from.
    static CarDefinition Definition();
    /// Builds the body at the origin (the root sits at ground level).
    static GameObject* Build(const std::string& name = "Car_Fallback");
};
