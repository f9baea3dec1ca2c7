#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TextLabel;

/// The race's heads-up labels (rank, time, drift total, checkpoints); any label may be missing.
class HUDText : public Behaviour {
public:
    Ref<TextLabel> rank, totalRank, totalTime, totalDrift, checkpoint;

    /// Shows the race's drift total (points) after a drift chain ends.
    void SetTotalDrift(float drift);
    /// Shows the arena checkpoints passed.
    void UpdateCheckpoints(int count);
    /// Shows the player's position among `total` racers.
    void SetRank(float pos);
    void SetTotalRank(int total);
    /// Shows the race time, seconds.
    void SetTotalTime(float time);

protected:
    void Update() override;
};
