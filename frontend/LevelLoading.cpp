/*
 * Enabling the screen does two independent things: it schedules the hiding of the garage and picks
 * a background from the current mode's class. Without a current mode or a background image, only
 * the garage part happens.
 */
#include "frontend/LevelLoading.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextureImage.h"
#include "foundation/ModeCore.h"
#include "race/GameManager.h"

void LevelLoading::OnEnable() {
    if (garageObj) Invoke(kHideGarage, kHideGarageDelay, &LevelLoading::HideGarage);
    GameManager* gm = GameManager::Instance;
    const ModeCore* core = gm ? gm->currentModeCore() : nullptr;
    TextureImage* bg = modeBg.get();
    if (!core || !bg) return;
    // Other classes (training, career, arena, licences) keep the picture the scene gives.
    switch (core->modeType) {
        case ModeClass::Asphalt: bg->setMainTexture(asphalt); break;
        case ModeClass::Offroad: bg->setMainTexture(offroad); break;
        case ModeClass::Rally: bg->setMainTexture(rally); break;
        default: break;
    }
}

void LevelLoading::HideGarage() {
    // The reference is resolved again because the object may have gone during the 2.5 second
    // delay.
    if (GameObject* garage = garageObj.get()) garage->SetActive(false);
}
