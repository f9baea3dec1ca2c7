#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Panel;

/// The race scene's full-screen cover: hides the scene while it is set up and while the car is
/// put back on the road, then fades out and deactivates itself.
class Intro : public Behaviour {
public:
    Ref<Panel> m_panel;  // the panel on the cover's own object, looked up on first use

    /// Fade after the race scene is set up: 1 s wait, 2 s fade.
    void OnLevelSetted() { FadeOut(1.0f, 2.0f); }
    /// Fade after a short recovery: 0.35 s wait, 0.6 s fade.
    void Refresh() { FadeOut(0.35f, 0.6f); }
    /// Fade after the licence scene is set up or a long recovery: 1.2 s wait, 1 s fade.
    void LongRefresh() { FadeOut(1.2f, 1.0f); }
    /// Kills the previous fade, shows the cover, waits `wait` s, then fades it out over `length` s.
    void FadeOut(float wait, float length);
    /// The fade routine (runs on the scene-independent scheduler, tied to the cover's object).
    Routine Calis(float wait, float length);

protected:
    void OnEnable() override;
    bool takesStepCallbacks() const override { return false; }

private:
    Panel* panel();
    Coroutine handle_;
};
