#pragma once
#include <array>
#include <string>
#include <string_view>

/// The names of a car body's parts, shared by the template builder, the fallback body, the car
/// set-up, the car modules and the body styler.
struct CarParts {
    static constexpr const char* COM = "COM";  // centre of mass
    static constexpr const char* SuspensionPivot = "SuspensionPivot";
    static constexpr const char* RoughnessPivot = "RoughnessPivot";
    static constexpr const char* BodyBone = "Kasa";  // holds the body's meshes
    static constexpr const char* Body = "kasa";      // the painted body mesh
    static constexpr const char* Glass = "glass";
    static constexpr const char* LensFlare = "LensFlare";
    static constexpr const char* BrakeLights = "1";  // under LensFlare
    static constexpr const char* FogLight = "FogLight";
    static constexpr const char* Exhaust = "Exhaust";
    static constexpr const char* FrontViewPos = "FrontViewPos";
    static constexpr const char* BackViewPos = "BackViewPos";
    static constexpr const char* ArcadeCamPos = "ArcadeCamPos";
    static constexpr const char* RallyCamPos = "RallyCamPos";
    static constexpr const char* DriverFrontPos = "DriverFrontPos";
    static constexpr const char* DustPivot = "DustPivot";

    /// The wheels in the order the modules rely on: front left, front right, rear left, rear right.
    static constexpr std::array<const char*, 4> Wheels = {"FL", "FR", "RL", "RR"};
    /// The front wheels (the first SteeredWheels of Wheels) steer.
    static constexpr int SteeredWheels = 2;
    /// Templates name a wheel "Wheel" + its short name ("WheelFL").
    static constexpr const char* WheelPrefix = "Wheel";
    /// A wheel's visual is its sibling named after it with this suffix ("WheelFL_Visual").
    static constexpr const char* VisualSuffix = "_Visual";

    /// The position of a wheel name in Wheels ("FL" or "WheelFL" -> 0), or Wheels.size() for another name.
    static size_t WheelIndex(std::string_view name) {
        if (name.substr(0, std::string_view(WheelPrefix).size()) == WheelPrefix) name.remove_prefix(std::string_view(WheelPrefix).size());
        for (size_t i = 0; i < Wheels.size(); ++i)
            if (name == Wheels[i]) return i;
        return Wheels.size();
    }
};
