#include "race/HUDText.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/ui/TextLabel.h"
#include "race/LevelManager.h"

void HUDText::SetTotalDrift(float drift) {
    if (totalDrift) totalDrift->setText("DRIFT " + std::to_string(static_cast<int>(std::lround(drift))));
}

void HUDText::UpdateCheckpoints(int count) {
    if (checkpoint) checkpoint->setText(std::to_string(count));
}

void HUDText::SetRank(float pos) {
    if (rank) rank->setText(std::to_string(static_cast<int>(pos)));
}

void HUDText::SetTotalRank(int total) {
    if (totalRank) totalRank->setText("/" + std::to_string(total));
}

void HUDText::SetTotalTime(float time) {
    if (!totalTime) return;
    const int ms = static_cast<int>(time * 1000.0f);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d.%03d", ms / 60000, (ms / 1000) % 60, ms % 1000);
    totalTime->setText(buf);
}

void HUDText::Update() {
    LevelManager* lm = LevelManager::Instance;
    if (!lm || !lm->IsPlayingState()) return;
    SetTotalTime(lm->TotalTime());
    SetRank(static_cast<float>(lm->CurrentRank()));
    SetTotalRank(lm->RacersNum());
}
