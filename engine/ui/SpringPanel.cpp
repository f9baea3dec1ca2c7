/*
 * Glides an object's local position to a target, a step each frame, through its scroll view when
 * it has one, and disables itself on arrival.
 */
#include "engine/ui/SpringPanel.h"

#include "engine/core/Time.h"
#include "engine/ui/UIMath.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"

SpringPanel* SpringPanel::Begin(GameObject* go, Vector3 pos, float strength) {
    SpringPanel* sp = go->GetOrAddComponent<SpringPanel>();
    sp->target = pos;
    sp->strength = strength;
    sp->onFinished = nullptr;
    sp->setEnabled(true);
    return sp;
}

void SpringPanel::Update() {
    // Menus scroll at any time scale.
    const float dt = Time::unscaledDeltaTime();
    Transform* t = transform();
    Vector3 before = t->localPosition();
    Vector3 after = UIMath::SpringLerp(before, target, strength, dt);
    const bool done = (after - target).sqrMagnitude() < 0.01f;
    if (done) after = target;
    Vector3 offset = after - before;
    if (UIScrollView* sv = GetComponent<UIScrollView>()) {
        sv->MoveRelative(offset);
    } else {
        // The clip offset moves the opposite way, so the visible window stays where it is while
        // the content slides.
        t->setLocalPosition(after);
        if (UIPanel* p = GetComponent<UIPanel>()) p->setClipOffset(p->clipOffset() - Vector2{offset.x, offset.y});
    }
    if (done) {
        setEnabled(false);
        // Disabling comes first and the call goes through a copy, because the callback may start
        // the next glide, which re-enables this component and overwrites onFinished.
        if (auto cb = onFinished) cb();
    }
}
