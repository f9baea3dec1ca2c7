/*
 * Moves a UI element toward the screen position of a named part of the car, or sets it at
 * fixedPos. Start launches Bind, which after a delay finds the car and its part and hands the part
 * to SetTarget; until then Update has no target and holds the element at fixedPos, if there is
 * one. Update asks followPlayer each frame, so a camera change switches between parking and
 * following at once.
 */
#include "race/UIFollowTarget.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScreenRoot.h"
#include "foundation/Custom.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "vehicles/camera/VehicleCamera.h"

namespace {
constexpr float kBindDelay = 1.5f;  // s after the race scene starts: the car is in place by then
}

Transform* UIFollowTarget::trans() {
    if (!m_trans) m_trans = transform();
    return m_trans.get();
}

bool UIFollowTarget::followPlayer() const {
    GameManager* gm = GameManager::Instance;
    LevelManager* lm = LevelManager::Instance;
    if (!gm || !lm) return true;
    const VehicleCamera* cam = lm->vehicleCamera.get();
    return gm->options.currentCamInd == 0 && !(cam && cam->isBackCameraActive());
}

void UIFollowTarget::SetTarget(Transform* _target) {
    target = _target;
    // A null target clears the game camera as well, so HasTarget fails and Update stops following.
    mGameCamera = _target ? Camera::ForLayer(_target->gameObject()->layer()) : nullptr;
    mUICamera = Camera::ForLayer(gameObject()->layer());
}

bool UIFollowTarget::HasTarget() const { return target && mGameCamera; }

void UIFollowTarget::SetVisible(bool val) {
    mIsVisible = val;
    Transform* t = trans();
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(val);
}

void UIFollowTarget::Start() { StartCoroutine(Bind()); }

Routine UIFollowTarget::Bind() {
    co_await WaitForSeconds{kBindDelay};
    GameObject* player = GameObject::FindWithTag("Player");
    if (!player) {
        setEnabled(false);
        co_return;
    }
    LevelManager* lm = LevelManager::Instance;
    // The level's car; the tagged object is the player's car as well when the level has none.
    Transform* car = lm && lm->CarTransform() ? lm->CarTransform() : player->transform();
    Transform* part = Custom::SearchHierarchyForBone(car, targetName, false);
    // A part that is not found leaves the target unset, and Update then parks the element or
    // returns.
    if (part) SetTarget(part);
    else Log::Error("Expected to have 'target' set to a valid transform");
    if (!followPlayer() && fixedPos) trans()->setLocalPosition(fixedPos->localPosition());
    else co_await NextFrame{};
}

void UIFollowTarget::Update() {
    Transform* t = trans();
    // A car that went away, or no camera drawing it, leaves nothing to follow.
    if (fixedPos && (!HasTarget() || !followPlayer())) {
        // Parking is immediate, with no damping, and does not touch the visibility.
        t->setLocalPosition(fixedPos->localPosition());
        return;
    }
    if (!HasTarget()) return;
    const bool follow = followPlayer();
    const Vector3 v = mGameCamera->WorldToViewportPoint(target->position());
    const bool onScreen = v.z > 0 && v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1;
    // While following, the screen test is skipped. Without a fixedPos the code also gets here when
    // not following, and then the part must be in front of the camera and inside the viewport.
    const bool visible = !hideObj && (follow || onScreen);
    SetVisible(visible);
    if (!visible) return;
    // Widgets live in the screen root's space, which the UI camera covers whole.
    const float dt = Time::deltaTime();
    const Vector3 goal = ScreenRoot::ViewportToWorld({v.x, v.y, 0});
    // Covers a share of the remaining distance per frame: followDamp 2 and a frame of 0.02 s give
    // 4 percent, so the element eases in behind the part.
    t->setPosition(Vector3::Lerp(t->position(), goal, followDamp * dt));
    const Vector3 local = t->localPosition();
    const Vector3 whole{Math::Round(local.x), Math::Round(local.y), 0};
    // Pulls toward whole units at half that rate, 2 percent in the same frame, and z toward 0.
    t->setLocalPosition(Vector3::Lerp(local, whole, followDamp * dt * 0.5f));
}
