#pragma once
#include "engine/core/Behaviour.h"

/// The track scene's race director; its single instance exists while a track scene is loaded.
class LevelManager : public Behaviour {
public:
    static inline LevelManager* Instance = nullptr;
    /// Applies the player's driving-assist option to the player's car.
    void SetAssistState(bool state) { assistState = state; }
    bool assistState = true;

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
