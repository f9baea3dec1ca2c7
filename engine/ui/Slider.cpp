/*
 * Maps the active pointer's position to the bar's value on press and drag; a release changes
 * nothing.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/TouchRouter.h"

void Slider::OnPress(bool isPressed) {
    if (isPressed && TouchRouter::activePointer) setValue(ScreenToValue(TouchRouter::activePointer->pos));
}

void Slider::OnDrag(Vector2 delta) {
    (void)delta;
    if (TouchRouter::activePointer) setValue(ScreenToValue(TouchRouter::activePointer->pos));
}
