/*
 * Shows the state of a drift chain by writing label texts and starting alpha, scale and color
 * animations on the panel, the points label and the background. While a chain runs, SetDriftPoint
 * restores the normal look and then writes the new number. The chain leaves through DriftFailed or
 * DriftEnded, and both fade the panel out by way of Hide. Label, background and audio references
 * are tested before use, so a panel with some of them unset still shows the rest.
 */
#include "race/DriftPanelUI.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/AlphaAnimation.h"
#include "engine/ui/ColorAnimation.h"
#include "engine/ui/ScaleAnimation.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/AudioController.h"
#include "foundation/Custom.h"
#include "race/LevelManager.h"

namespace {
constexpr int kTitleSize = 50;
constexpr float kFadeIn = 0.1f, kFadeOut = 0.4f;
// The points wait 0.15 s and then fade for 0.3 s, so they end at 0.45 s, just after the panel's
// own 0.4 s fade.
constexpr float kPopTime = 0.2f, kPointFade = 0.3f, kPointFadeDelay = 0.15f;
constexpr float kPrizeTint = 0.1f;

void Both(TextLabel* a, TextLabel* b, const std::string& s) {
    if (a) a->setText(s);
    if (b) b->setText(s);
}
}  // namespace

// The lookup is repeated on later calls while it finds nothing, so callers must handle null.
Widget* DriftPanelUI::Panel() {
    if (!m_widget) m_widget = gameObject()->GetComponent<Widget>();
    return m_widget.get();
}

void DriftPanelUI::ResetEffects() {
    if (currentDriftPoints) {
        currentDriftPoints->transform()->setLocalScale(Vector3{1, 1, 1});
        currentDriftPoints->setAlpha(1);
    }
    if (driftTitle) {
        driftTitle->setText(Custom::GetLocalizeStr("DRIFT", ""));
        driftTitle->setFontSize(kTitleSize);
    }
    if (bg) bg->setColor(orgColor);
}

void DriftPanelUI::SetDriftPoint(float drift) {
    ResetEffects();
    Both(currentDriftPoints.get(), currentDriftPoints2.get(), Custom::ToCurrency(static_cast<double>(drift)));
    // Alpha is set directly, so the points show at once without waiting for the fade of Show.
    if (Widget* w = Panel()) w->setAlpha(1);
}

void DriftPanelUI::DriftFailed() {
    Both(currentDriftPoints.get(), currentDriftPoints2.get(), Custom::GetLocalizeStr("CRASH", ""));
    Hide();
}

void DriftPanelUI::Hide() {
    AlphaAnimation::Begin(gameObject(), kFadeOut, 0);
    ResetEffects();
}

void DriftPanelUI::Show() { AlphaAnimation::Begin(gameObject(), kFadeIn, 1); }

void DriftPanelUI::DoPointEffect() {
    if (currentDriftPoints) {
        GameObject* points = currentDriftPoints->gameObject();
        ScaleAnimation::Begin(points, kPopTime, effectScale);
        AlphaAnimation::Begin(points, kPointFade, 0, kPointFadeDelay);
    }
    if (AudioController* a = AudioController::Instance) a->DriftEarned(true);
}

void DriftPanelUI::PrizeEffector(DriftPrizeType prizeType) {
    std::string title;
    // Size 0 marks a type without a title here: the label is then blanked and keeps its font size,
    // while the tint and the sound still run.
    int size = 0;
    switch (prizeType) {
        case DriftPrizeType::Perfect: title = "PERFECT", size = 50; break;
        case DriftPrizeType::Excellent: title = "EXCELLENT", size = 45; break;
        case DriftPrizeType::Outstanding: title = "OUTSTANDING", size = 40; break;
        default: break;
    }
    if (driftTitle) {
        driftTitle->setText(title.empty() ? title : Custom::GetLocalizeStr(title, ""));
        if (size > 0) driftTitle->setFontSize(size);
    }
    if (bg) ColorAnimation::Begin(bg->gameObject(), kPrizeTint, prizeColor);
    if (AudioController* a = AudioController::Instance) a->Prize(true);
}

void DriftPanelUI::DriftEnded() {
    DoPointEffect();
    Hide();
    LevelManager* lm = LevelManager::Instance;
    // This must follow Hide, whose ResetEffects writes the DRIFT title and `orgColor` and would
    // wipe out the prize's title and tint.
    if (lm && lm->Data && lm->Data->wonDriftPrize) PrizeEffector(lm->Data->driftPrizeType);
}
