/*
 * Springs an object's position to a target in world or local space, on scaled or real time, and
 * disables itself once there.
 */
#include "engine/ui/SpringPosition.h"

#include "engine/core/Time.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIScrollView.h"

SpringPosition* SpringPosition::Begin(GameObject* go, Vector3 pos, float strength) {
    SpringPosition* sp = go->GetOrAddComponent<SpringPosition>();
    sp->target = pos;
    sp->strength = strength;
    // A reused component may still hold an earlier caller's callback; a new one is set on the
    // returned pointer after this.
    sp->onFinished = nullptr;
    sp->setEnabled(true);
    return sp;
}


void SpringPosition::Update() {
    const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    Transform* t = transform();
    Vector3 before = worldSpace ? t->position() : t->localPosition();
    Vector3 now = UIMath::SpringLerp(before, target, strength, dt);
    // Within 0.1 units (squared 0.01) the object snaps to the target instead of creeping ever
    // closer to it.
    const bool done = (now - target).sqrMagnitude() < 0.01f;
    if (done) now = target;
    if (worldSpace) t->setPosition(now);
    else t->setLocalPosition(now);
    if (updateScrollView)
        if (UIScrollView* sv = GetComponentInParent<UIScrollView>()) sv->UpdateScrollbars();
    if (done) {
        setEnabled(false);
        if (auto cb = onFinished) cb();
    }
}
