/*
 * Replaces the object's hit box with a trigger centred on the widget's drawn area; without a
 * widget the box has zero size.
 */
#include "foundation/UIColliderFix.h"

#include "engine/core/GameObject.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Widget.h"

namespace {
constexpr float kGrow = 1.2f;
}

void UIColliderFix::OnEnable() {
    if (HitBox* old = GetComponent<HitBox>()) Object::Destroy(old);
    HitBox* box = gameObject()->AddComponent<HitBox>();
    box->isTrigger = true;
    const Widget* w = GetComponent<Widget>();
    if (!w) {
        box->size = {0, 0, 0};
        return;
    }
    const Vector4 d = w->drawingDimensions();
    box->center = {(d.x + d.z) * 0.5f, (d.y + d.w) * 0.5f, 0};
    // A widget of 100 by 50 gets a box of 120 by 60.
    box->size = {kGrow * static_cast<float>(w->width()), kGrow * static_cast<float>(w->height()), 0};
}
