#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class GaragePaintList;
class LicenseUIObj;
class GarageVehicleSpecs;
class TextLabel;
class Transform;

/// The garage window: the shown car's names, licence badge, specs and paint tiles, and the one
/// action state of the bottom bar (licence lock, buy, upgrade, go or owned) with the tutorial
/// arrow at the button the player has not pressed yet.
class GarageUIManager : public Behaviour {
public:
    static inline GarageUIManager* Instance = nullptr;
    /// Save keys of the tutorial arrows: set once the matching button has been used.
    static constexpr const char* kUnlockTutKey = "unlockTut";
    static constexpr const char* kUpgradeTutKey = "upgradeTut";
    static constexpr const char* kGoTutKey = "goTut";
    /// The paint tiles of the first refresh after the window opens wait this long, seconds.
    static constexpr float kFirstPaintDelay = 0.35f;

    Ref<TextLabel> carBrand, carModel;
    /// The licence badge of the shown car's class.
    Ref<LicenseUIObj> licenseUIObj;
    Ref<GameObject> goButton, upgradeButton, unlockButton, owned, animatedArrow, licenseLocked, lockedButton;
    Ref<GarageVehicleSpecs> specs;
    Ref<GaragePaintList> paintList;
    Ref<Transform> bottom;
    bool upgradeVurgula = true, unlockVurgula = true, goVurgula = true;
    bool isFirst = true;

    void Refresh();
    void HideAll();
    void LicenseLocked();
    void VehicleLocked(bool vurgula);
    void UpgradeMode(bool vurgula);
    void SelectAndGo();
    void Owned();
    void PaintRefresh();
    /// Hides the garage window while the race loads.
    void OnLevelLoading();
    /// The licence-required message of the badge.
    void LockedButtonClick();
    /// Saves a tutorial key once (true), the first time its button is used.
    static void MarkTutorial(const char* key);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    /// Switches the state objects; the arrow goes to `arrowAt` when it shows.
    void SetStates(bool lockedOn, bool goOn, bool unlockOn, bool upgradeOn, bool ownedOn, bool arrow, GameObject* arrowAt);
};
