#pragma once
#include <memory>
#include <vector>

#include "foundation/ModeCore.h"
#include "foundation/ModeObj.h"

/// The mode catalogue: owns the mode definitions and lists the active ones.
class ModeDB {
public:
    /// The catalogue in menu order; an empty slot is a null entry.
    struct AllModes {
        std::vector<std::unique_ptr<ModeObj>> modes;
    };

    AllModes allModes;
    std::vector<ModeCore*> modes;  // built by Init: the active modes, catalogue order

    /// Builds modes from the active definitions of the catalogue.
    void Init();
    /// Number of active modes.
    int ModeCount() const { return static_cast<int>(modes.size()); }
    /// The first career definition of the whole catalogue, active or not; null when none.
    ModeCore* FindCareerModeCore();
};
