#pragma once

class GameContent;
class GameObject;
class MenuTree;
class UIKit;

/// The garage: its 3D template ("Garage": turntable, floor, lights, orbit camera and one model
/// per car) and its window (car names, specs, paint tiles, previous/next and the action
/// buttons).
class GarageSceneBuilder {
public:
    static constexpr const char* kGaragePrefab = "Garage";
    /// Registers the garage template and the cars' garage models.
    static void RegisterPrefabs(const GameContent& content);
    /// Builds the garage window under the windows' parent (inactive until opened).
    static MenuTree* BuildWindow(const UIKit& kit, GameObject* windowsParent);
};
