#pragma once
#include "engine/core/Behaviour.h"

class Season;

/// The menu scene's single instance (the window back stack arrives with the menus).
class MenuManager : public Behaviour {
public:
    static inline MenuManager* Instance = nullptr;
    /// The vehicle level the selected career event asks for.
    int neededVehicleLevel = 0;
    /// The career season the menu is showing.
    static inline Season* selectedSeason = nullptr;

protected:
    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
