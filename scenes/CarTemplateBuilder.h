#pragma once
#include <string>
#include <vector>

#include "engine/core/Mesh.h"
#include "scenes/CarDefinition.h"
#include "scenes/EngineSoundDefinition.h"

class GameContent;
class GameObject;

/// Builds the car templates from content/cars/<vehicleId>.json with generated low-poly meshes.
/// Player car: root tagged "Player" on layer "Player" with a rigid body and body colliders;
/// children "COM", "SuspensionPivot"/"RoughnessPivot"/"Kasa" holding the body "kasa", "glass",
/// "LensFlare" (mesh "1"), "FogLight" and "Exhaust"; four wheels front left, front right, rear
/// left, rear right ("WheelFL".."WheelRR", each with its "..._Visual" sibling); the bones
/// "FrontViewPos", "BackViewPos", "ArcadeCamPos", "RallyCamPos", "DriverFrontPos", "DustPivot".
/// Opponent: kinematic root with its AI driver, "{BodyPivot}" (holding the body mesh filter),
/// "{RP1}", "{RP2}"; its body meshes are also registered by name in the mesh library.
class CarTemplateBuilder {
public:
    static constexpr const char* kOpponentPrefab = "AIOpponentCar";

    /// Registers, for every car of the content's vehicle catalogue, its player template (under
    /// its `playerPrefab` name and its vehicle id) and its ghost template (`ghostPrefab`), plus
    /// the opponent template. Returns the registered prefab names.
    static std::vector<std::string> Register(const GameContent& content);

    /// The player's car; with `sounds`, its engine sound and the shared car sounds of `sounds`.
    static void BuildPlayer(GameObject& root, const CarDefinition& def, const EngineSoundDefinition* sounds = nullptr,
                            const EngineSoundDefinition::Engine* engine = nullptr);
    /// The licence ghost: the player's car, kinematic, tagged and layered "Ghost".
    static void BuildGhost(GameObject& root, const CarDefinition& def);
    static void BuildOpponent(GameObject& root);

    /// Names of the generated opponent body meshes.
    static const std::vector<std::string>& OpponentMeshNames();
    /// An opponent body mesh by name (shared), or null for an unknown name.
    static MeshPtr OpponentMesh(const std::string& name);

    /// Generated meshes of a car (origin on the ground between the axles, +z forward).
    static MeshPtr BodyMesh(const CarDefinition& def);
    static MeshPtr GlassMesh(const CarDefinition& def);
    static MeshPtr WheelMesh(const CarDefinition& def);
};
