#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class TextLabel;
class Widget;

/// One cup row of the course result window: the cup's time, or the player's own time with a
/// blinking highlight when this is the cup won.
class LicenseResultCup : public Behaviour {
public:
    /// The blink: the highlight at kBright for kBrightTime, at kDim for kDimTime, kBlinks times.
    static constexpr float kBright = 0.3f, kDim = 0.1f;
    static constexpr float kBrightTime = 0.25f, kDimTime = 0.2f;
    static constexpr int kBlinks = 5;

    Ref<TextLabel> score;
    Ref<Widget> selected;  // the highlight
    bool isSelected = false;

    /// Shows the time (seconds); the highlight blinks the next time the row is enabled.
    void Set(float m_score, bool m_isSelected);
    /// Blinks the highlight and leaves it at kBright.
    Routine AnimateSelected();

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
};
