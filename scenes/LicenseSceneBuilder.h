#pragma once
#include <memory>
#include <string>
#include <vector>

#include "scenes/LicenseSceneDefinition.h"

class GameObject;
struct LicenseObj;

/// Turns licence scene definitions into scenes: the road of a track (without its own finish),
/// one course object per course under the object tagged "LicenseManager" (which carries the
/// licence manager, its course objects in licence order), and the race content of a track.
/// Each course object holds its spawn point, its finish trigger and the objects of its kind:
/// cone gates and slalom cones, the stop box (the finish) and brake zone of a brake course, the
/// apex cones at the inside of an apex course's bends. Course objects start hidden; the licence
/// manager shows the current one.
class LicenseSceneBuilder {
public:
    /// Registers a scene per definition under its scene name; each build binds the licence of
    /// that scene from the running game's catalogue (else the installed content's).
    static std::vector<std::string> Register(const std::vector<std::shared_ptr<const LicenseSceneDefinition>>& defs);
    /// Builds a licence scene into the scene being created; returns the root object "Track".
    static GameObject* Build(const LicenseSceneDefinition& def, LicenseObj* licence);
    /// The catalogue licence of a scene: the running game's when there is a game manager, else
    /// the installed content's; null when no licence has that scene.
    static LicenseObj* FindLicence(const std::string& sceneName);
};
