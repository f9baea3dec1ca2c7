/*
 * Moves a transform a share of the remaining way on each update until it is close enough to snap,
 * then switches itself off.
 */
#include "engine/ui/MoveSpring.h"

#include "engine/core/Time.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/ScrollArea.h"

MoveSpring* MoveSpring::Begin(GameObject* go, Vector3 pos, float strength) {
    MoveSpring* sp = go->GetOrAddComponent<MoveSpring>();
    sp->target = pos;
    sp->strength = strength;
    sp->onFinished = nullptr;
    sp->setEnabled(true);
    return sp;
}


void MoveSpring::Update() {
    const float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    Transform* t = transform();
    Vector3 before = worldSpace ? t->position() : t->localPosition();
    Vector3 now = LayoutMath::SpringLerp(before, target, strength, dt);
    // Compares squared lengths, so closer than 0.1 units counts as arrived; the blend alone would
    // only creep nearer.
    const bool done = (now - target).sqrMagnitude() < 0.01f;
    if (done) now = target;
    if (worldSpace) t->setPosition(now);
    else t->setLocalPosition(now);
    if (updateScrollView)
        if (ScrollArea* sv = GetComponentInParent<ScrollArea>()) sv->UpdateScrollbars();
    if (done) {
        // Disabled first and called through a copy, because the callback may call Begin, which
        // enables the spring again and clears onFinished.
        setEnabled(false);
        if (auto cb = onFinished) cb();
    }
}
