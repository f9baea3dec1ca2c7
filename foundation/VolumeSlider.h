#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Slider;
class TextLabel;

/// The master-volume slider: starts at the player's volume, announces every change on the hub
/// (the game manager stores it, the music and the cars follow) and shows it as a percentage.
class VolumeSlider : public Behaviour {
public:
    /// The first label below the slider, found on first use.
    Ref<TextLabel> m_label;
    /// The slider on this object, found on first use.
    Ref<Slider> mmSlider;

    /// Raises the volume change with the slider's value and shows floor(value x 100).
    void OnValueChange();

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Slider* slider();
    TextLabel* label();
};
