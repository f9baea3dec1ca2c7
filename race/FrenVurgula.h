#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class ScaleTweener;

/// The brake button's hint: pulses the button with the scale tweener next to it while the car
/// is inside a braking course's brake zone (Delegates::PingPongBrake), and is off whenever the
/// button is shown anew or hidden.
class FrenVurgula : public Behaviour {
public:
    Ref<ScaleTweener> m_tweener;  // the scale tweener on this object, looked up on first use

    ScaleTweener* tweener();
    /// True starts the pulse; false stops it and puts the button back at its normal scale.
    void Vurgula(bool active);

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool takesStepCallbacks() const override { return false; }
};
