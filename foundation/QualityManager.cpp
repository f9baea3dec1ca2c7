/*
 * Applies the graphics option once, in Start; a later change of the option is not picked up here.
 * Without a game manager the scene keeps its authored state.
 */
#include "foundation/QualityManager.h"

#include "engine/render/Light.h"
#include "race/GameManager.h"

void QualityManager::Start() {
    GameManager* gm = GameManager::Instance;
    if (!gm) {
        setEnabled(false);
        return;
    }
    bool high = gm->options.graphicQuality == GraphicQuality::HIGH;
    if (Light* l = sceneLight.get()) l->shadows = high ? LightShadows::Hard : LightShadows::None;
    for (auto& o : sceneObjects)
        if (GameObject* go = o.get()) go->SetActive(high);
}
