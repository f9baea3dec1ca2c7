#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/TouchReceiver.h"

class AudioClip;
class SpriteBase;
class Transform;

/// An on/off switch with a sliding thumb and a filling background: a click, or any mostly
/// horizontal drag whatever its direction, flips it. The options switches derive from it and
/// override OnClick and OnDragEnd to apply their option.
class UISwitchButton : public Behaviour, public TouchReceiver {
public:
    float thumbXopen = 820.0f;
    float thumbXclosed = 717.0f;
    Ref<SpriteBase> filledBg;
    Ref<Transform> thumb;
    std::shared_ptr<AudioClip> onClip;
    std::shared_ptr<AudioClip> offClip;
    /// The last drag that flipped the switch (rotated into the switch's frame).
    Vector3 dragDelta;
    /// Sign of that drag's horizontal amount.
    float sign = 0.0f;
    bool active = true;

    /// Flips the switch, shows it and plays its sound.
    void OnClick() override;
    /// A mostly horizontal drag acts as a click.
    void OnDragEnd() override;
    /// Slides the thumb and fills the background to show `active` (0.1 s).
    void SetState();
    /// The on or off clip for the new state, when UI sounds are on and both clips are set.
    void PlaySound();

    bool takesStepCallbacks() const override { return false; }
};
