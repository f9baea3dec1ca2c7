/*
 * Copies the car's telemetry to the label and bar each frame. The car is looked up once, in Start,
 * so a missing one makes Update disable the component in the first playing frame.
 */
#include "race/SpeedMeterUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/SpriteBase.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "race/LevelManager.h"
#include "vehicles/car/VehicleController.h"

namespace {
constexpr float kFadeRate = 10;      // blend factor per second toward the wanted alpha
constexpr float kBarShare = 0.75f;   // of the bar sprite the full engine speed fills
}  // namespace

void SpeedMeterUI::Start() {
    if (LevelManager* lm = LevelManager::Instance) target = lm->Car();
    panel = gameObject()->GetComponent<Widget>();
    if (speedLabel) speedLabel->setText("0");
    if (filledSprite) filledSprite->setFillAmount(0);
    gostergeUzunluk = maxFillValue - minFillValue;
}

void SpeedMeterUI::Update() {
    LevelManager* lm = LevelManager::Instance;
    // Outside play the panel vanishes at once instead of fading, and fades in from zero
    // afterwards.
    if (!lm || !lm->IsPlayingState()) {
        if (panel) panel->setAlpha(0);
        return;
    }
    if (!enabled() || !target) {
        setEnabled(false);
        return;
    }
    const int speed = target->telemeter.SpeedKMH;
    if (speedLabel) speedLabel->setText(Custom::ToString(speed));
    if (panel) {
        const float want = speed >= 1 ? 1.0f : 0.0f;
        // A 0.02 s frame covers a fifth of the remaining distance: 0, 0.2, 0.36. The clamp stops
        // frames longer than 0.1 s from overshooting.
        panel->setAlpha(Math::Lerp(panel->alpha(), want, Math::Clamp01(kFadeRate * Time::deltaTime())));
    }
    fillValue = target->telemeter.RPMFill;
    // Full engine speed, 1.0, fills 0.75 of the sprite and half speed 0.375.
    if (filledSprite) filledSprite->setFillAmount(fillValue * kBarShare);
}
