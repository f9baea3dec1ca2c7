/*
 * Finds the widget at the first disable and keeps it; an object without one is left alone.
 */
#include "foundation/ResetUIAlphaOnDisable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"

void ResetUIAlphaOnDisable::OnDisable() {
    if (!widget_) widget_ = GetComponent<Widget>();
    if (widget_) widget_->setAlpha(0.0f);
}
