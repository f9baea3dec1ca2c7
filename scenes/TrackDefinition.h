#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

/// A track as the designers describe it in content/tracks/<sceneName>.json.
struct TrackDefinition {
    enum class Surface { Asphalt, Gravel, Snow };
    struct Tunnel {
        float start = 0, end = 0;  // fractions of the route length, 0..1
    };
    /// A stretch of wet, mirroring road: a flat patch over the road with a planar reflection.
    struct WetPatch {
        float at = 0.1f;      // its middle, as a fraction of the route length
        float length = 40;    // m along the road
        int resolution = 256; // the reflection texture's width and height, pixels
        float strength = 0.45f;  // 0..1: share of the mirror image in the surface's colour
        std::vector<std::string> reflectLayers;  // layers drawn in the mirror image (names)
    };

    std::string sceneName;
    bool closed = true;
    Surface surface = Surface::Asphalt;
    float roadWidth = 10;
    std::vector<Vector3> centerLine;  // control points, metres (y is the height)
    Color skyTop{0.24f, 0.45f, 0.8f}, skyHorizon{0.72f, 0.82f, 0.92f}, skyGround{0.42f, 0.4f, 0.35f};
    float lightPitch = 50, lightYaw = 30, lightIntensity = 1;
    Color lightColor = Color::white();
    Color ambient{0.38f, 0.4f, 0.44f};
    bool fog = false;
    Color fogColor{0.7f, 0.75f, 0.8f};
    float fogStart = 80, fogEnd = 600;
    std::vector<Tunnel> tunnels;
    std::vector<WetPatch> wetPatches;
    int seed = 1, trees = 0, rocks = 0, cones = 0;
    /// Where the arena checkpoint may be placed: distances along the route in metres, measured
    /// from the first centre-line point (an arena race needs at least one).
    std::vector<float> arenaCheckpoints;
    /// Start lights of the race (the fourth, when present, is the "go" light).
    int startLights = 4;

    /// Reads and checks a definition; throws a ContentError "file: field: reason".
    static TrackDefinition Load(const std::string& path);
    /// The same from JSON text (`source` names it in errors).
    static TrackDefinition Parse(const std::string& text, const std::string& source);
    /// The same from a parsed root object.
    static TrackDefinition FromJson(const nlohmann::json& root, const std::string& source);
};
