#pragma once
#include "engine/core/Ref.h"
#include "foundation/MenuButton.h"

class TextLabel;

/// The garage's buy button: shows the car's price and buys it through the game manager; a
/// refusal shows "Insufficient funds".
class GarageUnlockButton : public MenuButton {
public:
    Ref<TextLabel> priceLabel;

    void OnClick() override;
    /// The purchase was refused (or the car is owned already).
    void CannotUnlock();
    /// A promotional unlock finished: on success the car is given free of charge.
    void PromoUnlock(bool success);

protected:
    void OnEnable() override;

private:
    /// After a purchase: the car becomes current with the shown paint.
    void Unlocked();
};
