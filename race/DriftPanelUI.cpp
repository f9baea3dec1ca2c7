#include "race/DriftPanelUI.h"

#include <cmath>
#include <string>

#include "engine/ui/TextLabel.h"

void DriftPanelUI::SetDriftPoint(float drift) {
    if (currentDriftPoints) currentDriftPoints->setText(std::to_string(static_cast<int>(std::lround(drift))));
}

void DriftPanelUI::DriftEnded() {
    if (currentDriftPoints) currentDriftPoints->setText("");
}

void DriftPanelUI::DriftFailed() {
    if (currentDriftPoints) currentDriftPoints->setText("X");
}
