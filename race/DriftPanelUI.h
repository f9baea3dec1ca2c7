#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TextLabel;

/// The drift-chain panel: the running chain's points; cleared when the chain ends or fails.
class DriftPanelUI : public Behaviour {
public:
    Ref<TextLabel> currentDriftPoints;

    /// Shows the running chain's points (each physics step of a chain).
    void SetDriftPoint(float drift);
    /// The chain ended and its prize was judged: the panel empties.
    void DriftEnded();
    /// The chain failed: the panel shows the failure, then empties with the next chain.
    void DriftFailed();
    bool takesStepCallbacks() const override { return false; }
};
