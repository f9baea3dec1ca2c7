#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TextLabel;

/// The time-up window's countdown: after `delay` seconds it counts `time` seconds down on its
/// label with a tick a second, and when it reaches 0 while the race is still in Timeout the
/// race ends. Held while a video or a payment is handled.
class TryAgainCounter : public Behaviour {
public:
    float delay = 3;
    float time = 10;
    bool stopCounter = false;
    float m_time = 0;
    Ref<TextLabel> label;
    float counter = 0;
    float audioTime = 0;

    /// Holds the countdown (it shows the full time again when released).
    void StopCounter() { stopCounter = true; }
    /// The full grace and countdown again.
    void Restart();

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Show(float seconds);
};
