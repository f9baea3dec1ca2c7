#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/UserOptions.h"
#include "vehicles/car/VehicleController.h"

/// The track scene's race director; its single instance exists while a track scene is loaded.
class LevelManager : public Behaviour {
public:
    static inline LevelManager* Instance = nullptr;
    /// Applies the player's driving-assist option to the player's car.
    void SetAssistState(bool state) {
        assistState = state;
        if (VehicleController* car = playerCar.get()) car->SetDrivingAssistState(state);
    }
    bool assistState = true;

    /// The player's car once it is spawned (the assist option and control changes reach it).
    Ref<VehicleController> playerCar;
    /// Shows or hides the wrong-way sign (drawn by the level UI once it exists).
    void WrongWay(bool show) { wrongWayShown = show; }
    bool wrongWayShown = false;
    /// Switches the running car to another control scheme at once.
    void ChangeInputControl(Control control) {
        if (VehicleController* car = playerCar.get()) car->inputs.SetInputControl(control);
    }

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
