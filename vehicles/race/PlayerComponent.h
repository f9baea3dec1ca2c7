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
    void ClearVehicleVelocity();
    void PrepareLicenseReplayData();
    void SetDoppler(bool demo);
    /// Applies the paint style once per slot.
    void SetStyle(const std::string& currentStyleId);
    void LockInputs(bool slowDownFast);
    void UnlockInputs();
    bool ReplayDataRecorded() const;
    void ChandeDrivingAssistState(bool state);
    /// Per-frame entry.
    void _Update();

    void Clear() override;
    void SetActive(bool active, int nodeIndex) override;
    void Reposition() override;
    void _FixedUpdate() override;
    void Reset() override;
};
