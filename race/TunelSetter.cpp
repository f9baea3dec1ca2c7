/*
 * Fades a light between its own values and a set of tunnel values. OnStay and OnExit only keep the
 * list of occupied zones and set the targets; LateUpdate then moves the light toward them.
 * OnEnable takes the light's values at that moment as the ones to return to.
 */
#include "race/TunelSetter.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"

void TunelSetter::OnEnable() {
    if (Light* light = sceneLight.get()) {
        orgStrength = light->shadowStrength;
        orgIntensity = light->intensity;
    }
    targetStrength = orgStrength;
    targetIntensity = orgIntensity;
}

void TunelSetter::OnStay(GameObject* trigger) {
    // A zone reports repeatedly while occupied; the check keeps the list from growing with each
    // report.
    if (std::find(triggers.begin(), triggers.end(), trigger) == triggers.end()) triggers.emplace_back(trigger);
    targetStrength = enterStrength;
    targetIntensity = enterIntensity;
}

void TunelSetter::OnExit(GameObject* trigger) {
    // Zones that no longer exist are dropped too, since they would keep the list from emptying.
    std::erase_if(triggers, [trigger](const Ref<GameObject>& t) { return t.get() == trigger || !t; });
    if (triggers.empty()) {
        targetStrength = orgStrength;
        targetIntensity = orgIntensity;
    }
}

void TunelSetter::LateUpdate() {
    Light* light = sceneLight.get();
    if (!light) return;
    // With smoothness 2, a change from 1 to 0 takes half a second.
    const float step = Time::deltaTime() * smoothness;
    if (!Math::Approximately(light->shadowStrength, targetStrength))
        light->shadowStrength = Math::MoveTowards(light->shadowStrength, targetStrength, step);
    if (!Math::Approximately(light->intensity, targetIntensity))
        light->intensity = Math::MoveTowards(light->intensity, targetIntensity, step);
}
