#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class TryAgainCounter;

/// The time-up window's content: offers a video to continue, or falls back to paying for it.
class TimeUpWindowUI : public Behaviour {
public:
    Ref<GameObject> watchVideoButton;
    Ref<GameObject> purchaseButton;
    Ref<TryAgainCounter> counter;
    bool purchaseMode = false;

    /// Hides the watch-video button and shows the purchase button.
    void ChangeToPurchaseMode();
    /// The pay button: holds the countdown and buys the continue (or ends the run when the
    /// price is no longer affordable).
    void PurchaseContinue();
    bool takesStepCallbacks() const override { return false; }

protected:
    /// Offers the video when one is ready for the arena slot, else the purchase.
    void OnEnable() override;
};
