/*
 * Press and drag both set the slider from the current touch's absolute position, ignoring the drag
 * delta.
 */
#include "engine/ui/UISlider.h"

#include "engine/ui/UICamera.h"

void UISlider::OnPress(bool isPressed) {
    if (isPressed && UICamera::currentTouch) setValue(ScreenToValue(UICamera::currentTouch->pos));
}

void UISlider::OnDrag(Vector2 delta) {
    (void)delta;
    if (UICamera::currentTouch) setValue(ScreenToValue(UICamera::currentTouch->pos));
}
