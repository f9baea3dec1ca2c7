#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class MenuTree;
class Prefab;
class TextLabel;
class Vehicle;

/// The bonus-car window: shows the car that passing the licence unlocks and lets the player
/// take it and leave the licence scene.
class LicenseBonusWindow : public Behaviour {
public:
    Ref<Transform> bonusCarParent;  // where the car is displayed
    Ref<TextLabel> carNameLabel;
    const Vehicle* bonusVehicle = nullptr;
    Ref<MenuTree> m_menuTree;
    /// What films the car for the window: shown only while the window is open.
    Ref<GameObject> stage;
    bool claimed = false;

    /// The current licence's bonus-car display template, or null.
    static const Prefab* BonusTemplate();

    MenuTree* menuTree();
    /// Rebuilds the car display from the licence's template and opens the window; false (and
    /// nothing opens) when the licence has no template.
    bool Open();
    void Close();
    void Hide();
    bool isOpen() const;
    /// Adds the car to the player's cars as the current one and returns to the menu; acts once.
    void ClaimButton();

    bool takesStepCallbacks() const override { return false; }
};
