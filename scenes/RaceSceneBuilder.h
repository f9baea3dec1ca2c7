#pragma once

class GameObject;
class TrackLayout;
struct TrackDefinition;

/// Adds what a race needs to a built track: the route component, the camera rig on
/// "MainCamera" and the UI camera, the 3D cup, the driving-assist line tagged "Assist", the
/// replay camera points, the level UI and the level manager, whose object it activates last
/// (its wake prepares the race at once). Refuses a scene with fewer than three start lights.
class RaceSceneBuilder {
public:
    /// Fewest start lights a race scene may have.
    static constexpr int kMinStartLights = 3;

    /// Builds the race content on the track under `root`; throws ContentError when the
    /// definition asks for fewer than three start lights (the level manager then never wakes).
    static void Build(const TrackDefinition& def, TrackLayout& layout, GameObject* root);
    /// Registers the effect templates the tracks name (body and tyre dust per surface) and the
    /// level's scrape sparks, once.
    static void RegisterEffectTemplates();
};
