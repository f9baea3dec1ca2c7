/*
 * Each enable shows the widget and schedules a single hide; disabling drops that hide and leaves
 * the widget enabled.
 */
#include "foundation/AutoDisableWidget.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Widget.h"

namespace {
constexpr float kShowSeconds = 1.0f;
}

void AutoDisableWidget::OnEnable() {
    // Drops any hide left over from an earlier enable, which would cut this showing short.
    CancelInvoke("Disable");
    if (!widget) widget = GetComponent<Widget>();
    if (!widget) {
        setEnabled(false);
        return;
    }
    widget->setEnabled(true);
    Invoke("Disable", kShowSeconds, &AutoDisableWidget::Disable);
}

void AutoDisableWidget::Disable() {
    if (widget) widget->setEnabled(false);
}

void AutoDisableWidget::OnDisable() {
    // A hide still pending would otherwise undo the re-enable.
    CancelInvoke("Disable");
    if (widget) widget->setEnabled(true);
}
