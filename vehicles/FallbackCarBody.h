#pragma once
#include <string>

class GameObject;

/// A plain car body with the template's object names (COM, SuspensionPivot, RoughnessPivot,
/// kasa, FrontViewPos, wheels FL, FR, RL, RR with their visuals as siblings), a box collider and
/// a rigid body. Used where no car template is registered (tests, benchmarks, early drives).
class FallbackCarBody {
public:
    static constexpr float mass = 1200;       // kg
    static constexpr float wheelHeight = 0.36f;  // wheel centres above the root (= radius), m
    static constexpr float halfTrack = 0.8f;    // m
    static constexpr float halfBase = 1.3f;     // m

    /// Builds the body at the origin (the root sits at ground level).
    static GameObject* Build(const std::string& name = "Car_Fallback");
};
