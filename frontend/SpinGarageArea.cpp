/*
 * Passes drags and releases on the area to the current turntable instance, and drops them when
 * there is none. Start also schedules a one-time change to the widget's anchor updating.
 */
#include "frontend/SpinGarageArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Timing.h"
#include "engine/ui/Widget.h"
#include "frontend/SpinGarage.h"

void SpinGarageArea::OnDrag(Vector2 delta) {
    if (SpinGarage* spin = SpinGarage::Instance) spin->ManualRotate(delta);
}

void SpinGarageArea::OnDragEnd() {
    if (SpinGarage* spin = SpinGarage::Instance) spin->OnDragEnd();
}

void SpinGarageArea::Start() {
    Timing::CallDelayedRealtime(
        kAnchorsSettle,
        [this] {
            // An area that is hidden when the delay ends keeps its anchor mode.
            if (!gameObject()->activeInHierarchy()) return;
            if (Widget* w = GetComponent<Widget>()) w->updateAnchors = LayoutRect::AnchorUpdate::OnStart;
        },
        this);
}
