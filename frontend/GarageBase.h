#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class MeshRenderer;
class Transform;
class Vehicle;
struct UserVehicle;

/// The garage: shows one vehicle of the mode at a time on the turntable, makes and destroys the
/// garage models, picks the single action button of the shown car, paints it and plays the
/// upgrade glow.
class GarageBase : public Behaviour {
public:
    static inline GarageBase* Instance = nullptr;
    static constexpr const char* kVisibilityProperty = "_Visibility";

    Ref<MeshRenderer> upgradeFx;
    Ref<Transform> vehiclesContainer;
    Vehicle* currentVehicle = nullptr;
    std::string selectedPaintStyleId;
    std::vector<Vehicle*> currentVehicles;
    int currentVehicleInd = 0;
    bool gameModeSelected = false;
    bool vehiclesCreated = false;
    std::vector<Vehicle*> allVehicles;
    float m_ActualLerpTime = 0;
    /// Duration of one glow ramp, seconds.
    float finishInSec = 1;
    /// The glow holds full visibility this long, seconds.
    static constexpr float kGlowHold = 0.2f;

    void NextVehicle();
    void PrevVehicle();
    void DecideButton();
    void EnableCurrentVehicle();
    void DisableCurrentVehicle();
    void CreateVehicles();
    /// Not owned: the first paint style; owned: the player's current style.
    void DefaultVehicleStyle();
    /// Shows the paint style on the current model (nothing when the car has no such style).
    void SetVehiclePaintStyle(const std::string& _paintStyleId);
    /// Plays the upgrade glow (one at a time) or hides it and stops its routine.
    void ShowFxUpgrade(bool show);

    /// The player's record of the shown vehicle, null when not owned (read afresh: purchases
    /// grow the inventory).
    UserVehicle* userVehicle() const;
    bool isOwned() const;
    /// Owned and an upgrade step is left.
    bool canUpgrade() const;
    /// Owned, in the career, below the level the chosen event needs.
    bool shouldUpgrade() const;
    /// Owned and the inventory's current vehicle.
    bool isVehicleSelected() const;
    /// "_Visibility" of the glow (0 without one).
    float glowVisibility() const;
    bool glowRunning() const { return glowRoutine_.isRunning(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Routine Glow(float target);
    void SetGlowVisibility(float v);
    /// Destroys every model the garage made and clears the catalogue's references to them.
    void DestroyModels();

    Coroutine glowRoutine_;
    /// The models made here: the catalogue may be gone before the garage when the scene ends.
    std::vector<Ref<GameObject>> models_;
};
