#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/CupType.h"
#include "foundation/MissionType.h"

class ColorTweener;
class ScaleTweener;
class TextLabel;

/// The race's heads-up labels: rank, racers, race time, countdown, best score, the three cup
/// thresholds, drift total and arena checkpoints. Any label may be missing. One second after
/// each enable it registers with the level manager and refreshes every label.
class HUDText : public Behaviour {
public:
    Ref<TextLabel> rank, totalRank, totalTime, bestScore, goldCupScore, silverCupScore, bronzeCupScore, totalDrift,
        countDownTimer, checkpoint;
    /// Found on the drift label's object at set-up; either may be missing.
    Ref<ScaleTweener> totalDriftScaleEffect;
    Ref<ColorTweener> totalDriftColorEffect;
    float prevRank = 0;
    float posCheckTime = 0;
    /// Three digits, zero padded: 45 s shows "045".
    std::string countDownFormat = "{00:000}";
    float prevDrift = 0;

    /// Shows the race's drift total ("1,234HIT") and pops the label when it changed.
    void SetTotalDrift(float drift);
    /// Shows the arena checkpoints passed.
    void UpdateCheckpoints(int count);
    /// Offers a rank: written at most every 0.3 s, and only when it differs from the shown one.
    void SetRank(float pos);
    void SetTotalRank(int total);
    /// Shows the race time, seconds.
    void SetTotalTime(float time);
    /// Shows the seconds left in `countDownFormat`.
    void SetCountDownTimer(float m_time);
    /// Shows the track's best: a time in Classic and TimeTrial, hits in Drift; other missions leave it.
    void SetBestScore(MissionType missionType, float score);
    /// Writes a cup's threshold (hits in Drift, a time in TimeTrial, empty otherwise) to its label.
    void SetCup(CupType cup, MissionType missionType, float score);
    /// `countDownFormat` applied to a number of seconds (halves to the even number).
    static std::string FormatCount(const std::string& format, float value);

protected:
    void OnEnable() override;
    void Update() override;

private:
    Routine SetUp();
};
