#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"

class TextLabel;

/// The garage's specs panel: the shown car's level and its engine, torque and tyre texts, now
/// or (in upgrade mode) after the next upgrade step.
class GarageVehicleSpecs : public Behaviour {
public:
    Color defaultColor = Color::white();
    Color upgradeColor{0.45f, 1.0f, 0.45f, 1};
    Ref<TextLabel> engine, torque, tire, carLevel;

    /// Fills the labels for the garage's shown vehicle.
    void Show(bool isUpgradeMode);
};
