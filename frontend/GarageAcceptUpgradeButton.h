#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/VehicleSpec.h"

class TextLabel;
class Vehicle;

/// The garage's upgrade button: shows the next upgrade step's price and buys it; the price is
/// read again at the click. Success plays the upgrade glow; a refusal shows "Insufficient funds".
class GarageAcceptUpgradeButton : public Behaviour {
public:
    Ref<TextLabel> priceLabel;
    VehicleSpec upgradeSpec;
    const Vehicle* currentVehicle = nullptr;
    int lastLevel = -1;

    void OnClick();
    /// A promotional upgrade finished: on success the step is given free of charge.
    void PromoFinish(bool success);

protected:
    void OnEnable() override;

private:
    /// Reads the shown car's next step; false when none is left.
    bool ReadNextStep();
};
