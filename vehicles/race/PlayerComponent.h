#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "vehicles/race/VehicleComponent.h"

class CarAntiRollBar;
class SetVehicleStyle;
class Vehicle;
class VehicleController;

/// The player's racer slot.
class PlayerComponent : public VehicleComponent {
public:
    Ref<VehicleController> controller;
    Ref<SetVehicleStyle> hiearchy;
    Ref<CarAntiRollBar> antiRollBar;
    const Vehicle* vehicleData = nullptr;  // the catalogue record (the catalogue owns it)
    bool isRefreshing = false;
    bool cached = false;
    bool styleSetted = false;

    /// Finds and initialises the car's controller (throws "Araba spwn olmadı" without one).
    void Initialize();
    /// Keeps only the vertical part of the car's velocity.
    void ClearVehicleVelocity();
    /// Puts the licence course's demonstration run (shared) into the replayer and plays it back.
    void PrepareLicenseReplayData();
    /// The car's sound Doppler on (replay) or off.
    void SetDoppler(bool demo);
    /// Applies the paint style once per slot.
    void SetStyle(const std::string& currentStyleId);
    /// Takes the controls away and slows the car to a stop (fast: twice the rate).
    void LockInputs(bool slowDownFast);
    /// Ends the slow-down; the inputs come back with the next SetActive.
    void UnlockInputs();
    /// The recorder is enabled and holds at least one sample time.
    bool ReplayDataRecorded() const;
    /// Driving assist on or off on the car.
    void ChandeDrivingAssistState(bool state);
    /// Per-frame entry.
    void _Update();

    void Clear() override;
    void SetActive(bool active, int nodeIndex) override;
    void Reposition() override;
    void _FixedUpdate() override;
    void Reset() override;
};
