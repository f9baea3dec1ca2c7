/*
 * Waits once after start, springs the content sideways to the chosen child, then clears the
 * choice, so a choice made after the wait is not acted on.
 */
#include "foundation/UIScrollToObject.h"

#include "engine/core/GameObject.h"
#include "engine/ui/MoveSpring.h"
#include "foundation/Yielders.h"

namespace {
constexpr float kWaitSeconds = 1.1f;
constexpr float kSpringStrength = 8.0f;
}

void UIScrollToObject::Start() { StartCoroutine(ScrollWhenReady()); }

Routine UIScrollToObject::ScrollWhenReady() {
    co_await Yielders::Get(kWaitSeconds);
    Transform* t = transform();
    // An index out of range leaves obj as it was.
    if (index >= 0 && index < t->childCount()) obj = t->GetChild(index);
    // A child at x = 300 sends the content to x = -300; its y is kept.
    if (obj) MoveSpring::Begin(gameObject(), {-obj->localPosition().x, t->localPosition().y, 0}, kSpringStrength);
    obj.reset();
    index = -1;
}
