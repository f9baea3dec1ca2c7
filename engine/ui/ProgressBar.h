#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/BoundCall.h"
#include "engine/ui/TouchReceiver.h"

class Widget;

/// Shows a value 0..1 by filling (a filled sprite's fill amount) or stretching its foreground
/// widget, and places an optional thumb at the edge. onChange runs when the value changes.
class ProgressBar : public Behaviour, public TouchReceiver {
public:
    enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// The bar whose onChange list runs right now (null otherwise).
    static ProgressBar* current;
    Ref<Widget> foregroundWidget;
    /// The full extent of the bar (default: the foreground's size when first shown).
    Ref<Widget> backgroundWidget;
    Ref<Transform> thumb;
    FillDirection fillDirection = FillDirection::LeftToRight;
    /// Values snap to this many evenly spaced steps (0 or 1: continuous).
    int numberOfSteps = 0;
    std::vector<BoundCall> onChange;

    float value() const;
    /// Clamps to 0..1 (snapping to steps); updates the look and runs onChange when it changed.
    void setValue(float v);
    /// Applies the value to the foreground and the thumb now.
    void ForceUpdate();

protected:
    void Start() override;
    /// The value at a screen point along the bar's extent.
    float ScreenToValue(Vector2 screenPos);

private:
    float raw_ = 1.0f;
    bool sized_ = false;
    int fullWidth_ = 0, fullHeight_ = 0;
};
