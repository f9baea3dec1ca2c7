/*
 * Looks up the player's car and its driver bone when the level enters Initialize, then offsets the
 * UI camera in each LateUpdate from the vertical part of their forward directions. Without both
 * transforms the camera stays where it is.
 */
#include "vehicles/camera/ShakeUICamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "foundation/ChildSearch.h"
#include "foundation/Delegates.h"

void ShakeUICamera::OnEnable() { Delegates::OnLevelStateChanged.Subscribe(this, &ShakeUICamera::OnLevelStateChanged); }

void ShakeUICamera::OnDisable() { Delegates::OnLevelStateChanged.Unsubscribe(this, &ShakeUICamera::OnLevelStateChanged); }

void ShakeUICamera::OnLevelStateChanged(LevelState state) {
    if (state != LevelState::Initialize) return;
    GameObject* car = GameObject::FindWithTag("Player");
    player = car ? car->transform() : nullptr;
    driverBone = car ? ChildSearch::FindDeep(car->transform(), "DriverFrontPos") : nullptr;
    working = driverBone && player;
}

void ShakeUICamera::LateUpdate() {
    const Transform* bone = driverBone.get();
    const Transform* car = player.get();
    if (!working || !bone || !car) return;
    const float y = bone->forward().y;
    // Body pitch is limited to 0.03 either way and eased in, about a sixth of the gap per frame at
    // 60 fps.
    xx = Math::Lerp(xx, Math::Clamp(car->forward().y, -0.03f, 0.03f), Time::deltaTime() * 10);
    transform()->setPosition({-xx, y * 0.19f, 0});
}
