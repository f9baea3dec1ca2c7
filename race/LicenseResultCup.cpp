/*
 * Set stores the time and whether the row is selected; OnEnable then either starts the blink or
 * hides the highlight, so Set must come before the row is enabled.
 */
#include "race/LicenseResultCup.h"

#include "engine/ui/TextLabel.h"
#include "engine/ui/Widget.h"
#include "foundation/Custom.h"
#include "foundation/Yielders.h"

void LicenseResultCup::Set(float m_score, bool m_isSelected) {
    if (score) score->setText(Custom::Time2String(m_score));
    isSelected = m_isSelected;
}

void LicenseResultCup::OnEnable() {
    if (isSelected) StartCoroutine(AnimateSelected());
    else if (selected) selected->setAlpha(0);
}

// Five rounds of 0.25 s bright and 0.2 s dim last about 2.25 s before the highlight stays bright.
Routine LicenseResultCup::AnimateSelected() {
    for (int i = 0; i < kBlinks; ++i) {
        if (selected) selected->setAlpha(kBright);
        co_await Yielders::Get(kBrightTime);
        if (selected) selected->setAlpha(kDim);
        co_await Yielders::Get(kDimTime);
    }
    if (selected) selected->setAlpha(kBright);
}
