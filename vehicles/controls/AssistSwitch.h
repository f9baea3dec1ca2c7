#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/TouchReceiver.h"

class AudioClip;
class Transform;
class SpriteBase;

/// The driving-assist on/off switch, on an object with a hit box: a click, or a mostly
/// horizontal drag in either direction, flips it (filled background and sliding thumb, with a
/// sound when the player's UI sound is on) and stores the option.
/// It carries the options switch behaviour itself until the menus' shared switch exists.
class AssistSwitch : public Behaviour, public TouchReceiver {
public:
    /// Thumb's local x when on and when off.
    float thumbXopen = 820;
    float thumbXclosed = 717;
    Ref<SpriteBase> filledBg;
    Ref<Transform> thumb;
    std::shared_ptr<AudioClip> onClip, offClip;
    /// The last drag that toggled the switch (UI units, rotated into the switch's frame), and
    /// the sign of its horizontal amount.
    Vector3 dragDelta;
    float sign = 0;
    bool active = true;

    /// Flips the switch (with sound), then stores the option.
    void OnClick() override;
    /// A mostly horizontal drag flips it like a click; the option is stored again.
    void OnDragEnd() override;
    /// Tweens the background fill and the thumb to the state of `active` in 0.1 s.
    void SetState();
    /// The on or off sound, only with the player's UI sound on and both clips set.
    void PlaySound();

protected:
    void Start() override;
};
