#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CountToValue;
class TextLabel;

/// The training's result panel in the game-over window: time and drift with the money each
/// earned, the cup won, the new-record badge and the total money, counted up the first time
/// only (shown again after the replay, it is set without counting).
class TrainingResultsUI : public Behaviour {
public:
    Ref<GameObject> hiScore;
    Ref<TextLabel> scoreLabel;
    Ref<TextLabel> timeScore;
    Ref<TextLabel> driftScore;
    Ref<TextLabel> timeMoney;
    Ref<TextLabel> driftMoney;
    Ref<CountToValue> totalMoney;
    Ref<GameObject> replayButton;
    Ref<GameObject> gold;
    Ref<GameObject> silver;
    Ref<GameObject> bronze;
    /// The panel has not been shown yet in this scene.
    bool isFirst = true;

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    Routine Sonuc();
};
