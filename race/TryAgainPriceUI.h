#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class TextLabel;

/// The time-up window's price of a continue in game money, shown when the window opens.
class TryAgainPriceUI : public Behaviour {
public:
    Ref<TextLabel> price;
    Ref<GameObject> moneyIcon;

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
};
