/*
 * Pulls the object toward a target in its parent's space a little each frame, on unscaled time.
 * Begin reuses one component per object, so a new call redirects a running spring.
 */
#include "engine/ui/ScrollSpring.h"

#include "engine/core/Time.h"
#include "engine/ui/LayoutMath.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollArea.h"

ScrollSpring* ScrollSpring::Begin(GameObject* go, Vector3 pos, float strength) {
    ScrollSpring* sp = go->GetOrAddComponent<ScrollSpring>();
    sp->target = pos;
    sp->strength = strength;
    // Drops the previous caller's callback; a new one has to be assigned after Begin returns.
    sp->onFinished = nullptr;
    sp->setEnabled(true);
    return sp;
}

void ScrollSpring::Update() {
    // Menus scroll at any time scale.
    const float dt = Time::unscaledDeltaTime();
    Transform* t = transform();
    Vector3 before = t->localPosition();
    Vector3 after = LayoutMath::SpringLerp(before, target, strength, dt);
    // Within 0.1 units it snaps to the exact target, as easing alone would only creep closer.
    const bool done = (after - target).sqrMagnitude() < 0.01f;
    if (done) after = target;
    Vector3 offset = after - before;
    if (ScrollArea* sv = GetComponent<ScrollArea>()) {
        sv->MoveRelative(offset);
    } else {
        t->setLocalPosition(after);
        if (Panel* p = GetComponent<Panel>()) p->setClipOffset(p->clipOffset() - Vector2{offset.x, offset.y});
    }
    if (done) {
        setEnabled(false);
        // Disabling first and calling a copy lets the callback start this spring again without
        // being switched off or destroying the function that is running.
        if (auto cb = onFinished) cb();
    }
}
