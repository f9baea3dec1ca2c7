#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

/// The start lights on the counter window: each showing counts down (a light at 1.5 s, 2.25 s
/// and 3.0 s with a tick each), starts the race at 3.75 s and hides the window at 4.35 s.
/// Shown while the race is already running, it switches off at once and starts nothing.
class CounterUI : public Behaviour {
public:
    /// At least three; a fourth, when present, is lit at the start.
    std::vector<Ref<GameObject>> lights;
    /// The routine each showing starts.
    std::string countDownFunc = "CountDown";
    int counter = 0;
    /// The race has been started by this count.
    bool ok = false;

    /// Every light on or off.
    void TurnLights(bool on);
    /// Every light off.
    void ResetLights() { TurnLights(false); }
    /// Stops a running count without starting the race: lights off, window hidden.
    void Stop();
    /// The count: the lights in turn, then the race start.
    Routine CountDown();

protected:
    void OnEnable() override;
    bool takesStepCallbacks() const override { return false; }

private:
    void Light(int index, bool on);
};
