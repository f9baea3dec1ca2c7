/*
 * Pushes race state into the text labels. OnEnable starts SetUp, which waits, registers this
 * object with the level manager and passes every value through the setters; Update then repeats
 * rank, race time and countdown while the race is in a playing state. Drift, checkpoints, best
 * score and cups are not polled, so later changes to them have to come through the public setters.
 * The fields prevRank, prevDrift and posCheckTime persist between calls and decide whether a rank
 * is written or the drift label animates.
 */
#include "race/HUDText.h"

#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/TextLabel.h"
#include "foundation/ColorTweener.h"
#include "foundation/Custom.h"
#include "foundation/ScaleTweener.h"
#include "foundation/Yielders.h"
#include "foundation/ScoreType.h"
#include "foundation/Track.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"

namespace {
constexpr float kSetUpDelay = 1.0f;  // s after an enable
constexpr float kRankGate = 0.3f;    // s between rank writes

void Write(TextLabel* l, const std::string& s) {
    if (l) l->setText(s);
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values other than EOF, so a char above 127 has to pass
    // through unsigned char first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// The sign is kept out of the padding: with "{00:000}", 7 gives "007", -7 gives "-007" and 1234
// stays "1234". Without a colon the width is 0 and nothing is padded.
std::string HUDText::FormatCount(const std::string& format, float value) {
    // "{index:digits}": the digits after the colon give the zero-padded width.
    size_t width = 0;
    const size_t colon = format.find(':');
    if (colon != std::string::npos)
        for (size_t i = colon + 1; i < format.size() && format[i] == '0'; ++i) ++width;
    const long v = std::lrint(static_cast<double>(value));  // the default mode rounds halves to even
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

void HUDText::OnEnable() { StartCoroutine(SetUp()); }

Routine HUDText::SetUp() {
    co_await Yielders::Get(kSetUpDelay);
    // Read after the wait, because the manager can change or go away during that second.
    LevelManager* lm = LevelManager::Instance;
    if (!lm) co_return;
    lm->Huds = this;
    posCheckTime = 0;
    const int current = lm->CurrentRank();
    // A rank of 0 is passed on as last place: with 6 racers it becomes 6.
    SetRank(static_cast<float>(current == 0 ? lm->RacersNum() : current));
    SetTotalRank(lm->RacersNum());
    SetTotalTime(lm->TotalTime());
    const MissionType mission = lm->Mission();
    float best = 0;
    // Without a manager or a current track the best score stays 0; missions other than Drift read
    // the TimeTrial score.
    if (GameManager* gm = GameManager::Instance)
        if (const Track* track = gm->currentTrack())
            best = gm->statics.GetBestScore(mission == MissionType::Drift ? ScoreType::Drift : ScoreType::TimeTrial,
                                            track->sceneName);
    SetBestScore(mission, best);
    if (totalDrift) {
        // Both effects are looked up before the SetTotalDrift call below, which skips the
        // animation while they are null.
        totalDriftScaleEffect = totalDrift->gameObject()->GetComponent<ScaleTweener>();
        totalDriftColorEffect = totalDrift->gameObject()->GetComponent<ColorTweener>();
    }
    SetTotalDrift(lm->TotalDrift());
    SetCup(CupType::Gold, mission, lm->GoldScore());
    SetCup(CupType::Silver, mission, lm->SilverScore());
    SetCup(CupType::Bronz, mission, lm->BronzeScore());
    SetCountDownTimer(static_cast<float>(lm->CountDownTimer()));
    UpdateCheckpoints(lm->TotalCheckpoints());
}

void HUDText::Update() {
    LevelManager* lm = LevelManager::Instance;
    if (!lm || !lm->IsPlayingState()) return;
    SetRank(static_cast<float>(lm->CurrentRank()));
    SetTotalTime(lm->TotalTime());
    // A negative countdown leaves the label's last text in place.
    if (lm->CountDownTimer() >= 0) SetCountDownTimer(static_cast<float>(lm->CountDownTimer()));
}

void HUDText::SetRank(float pos) {
    if (!rank) return;
    // Adds one frame's time per call, so the gate measures seconds only if called once a frame.
    posCheckTime += Time::deltaTime();
    if (posCheckTime <= kRankGate) return;
    // Reset before the comparison, so an unchanged rank also restarts the wait.
    posCheckTime = 0;
    if (pos == prevRank) return;
    rank->setText(Custom::ToString(static_cast<double>(pos)));
    prevRank = pos;
}

void HUDText::SetTotalRank(int total) { Write(totalRank.get(), Custom::ToString(total)); }

void HUDText::UpdateCheckpoints(int count) { Write(checkpoint.get(), Custom::ToString(count)); }

void HUDText::SetTotalTime(float time) { Write(totalTime.get(), Custom::Time2String(time)); }

void HUDText::SetCountDownTimer(float m_time) { Write(countDownTimer.get(), FormatCount(countDownFormat, m_time)); }

void HUDText::SetBestScore(MissionType missionType, float score) {
    if (missionType == MissionType::Classic || missionType == MissionType::TimeTrial)
        Write(bestScore.get(), Custom::Time2String(score));
    else if (missionType == MissionType::Drift)
        Write(bestScore.get(), Custom::ToHit(score));
}

void HUDText::SetTotalDrift(float drift) {
    if (!totalDrift) return;
    totalDrift->setText(Upper(Custom::ToHit(drift)));
    // The text is rewritten on each call, but the tweens start only on a new value; repeating the
    // same total does not restart them.
    if (drift != prevDrift) {
        if (totalDriftScaleEffect) totalDriftScaleEffect->Tween(false);
        if (totalDriftColorEffect) totalDriftColorEffect->Tween();
    }
    prevDrift = drift;
}

void HUDText::SetCup(CupType cup, MissionType missionType, float score) {
    // Stays empty for missions other than Drift and TimeTrial, which clears the cup's label.
    std::string text;
    if (missionType == MissionType::Drift) text = Custom::ToCurrency(static_cast<double>(score));
    else if (missionType == MissionType::TimeTrial) text = Custom::Time2String(score);
    switch (cup) {
        case CupType::Gold: Write(goldCupScore.get(), text); break;
        case CupType::Silver: Write(silverCupScore.get(), text); break;
        case CupType::Bronz: Write(bronzeCupScore.get(), text); break;
        default: break;
    }
}
