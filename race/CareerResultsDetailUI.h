#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CountToValue;
class TextLabel;

/// A career race's result panel in the game-over window: time, rank and drift hits, the
/// success or the failure panel with the rank, and the money earned, counted up the first time.
class CareerResultsDetailUI : public Behaviour {
public:
    Ref<TextLabel> time;
    Ref<TextLabel> rank;
    Ref<TextLabel> hits;
    Ref<TextLabel> failedScore;
    Ref<TextLabel> successScore;
    Ref<GameObject> success;
    Ref<GameObject> failed;
    Ref<CountToValue> money;
    /// The panel has not been shown yet in this scene.
    bool isFirst = true;

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    Routine Money(int amount, bool count);
};
