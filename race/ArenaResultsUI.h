#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CountToValue;
class TextLabel;

/// The arena's result panel in the game-over window: checkpoints and drift with the money each
/// earned, the new-record badge, and the total money counted up at every showing.
class ArenaResultsUI : public Behaviour {
public:
    Ref<GameObject> hiScore;
    Ref<TextLabel> scoreLabel;
    Ref<TextLabel> checkpointScore;
    Ref<TextLabel> driftScore;
    Ref<TextLabel> checkpointMoney;
    Ref<TextLabel> driftMoney;
    Ref<CountToValue> totalMoney;

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    Routine Sonuc();
};
