#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// The time-up window's content: offers a video to continue, or falls back to paying for it.
class TimeUpWindowUI : public Behaviour {
public:
    Ref<GameObject> watchVideoButton;
    Ref<GameObject> purchaseButton;
    bool purchaseMode = false;

    /// Hides the watch-video button and shows the purchase button.
    void ChangeToPurchaseMode();
    bool takesStepCallbacks() const override { return false; }
};
