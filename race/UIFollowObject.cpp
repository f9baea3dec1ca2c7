/*
 * Projects a world object into the game camera's viewport each frame and places a UI element at
 * the matching point. Start looks up missing cameras and hides the element; Update then decides
 * the visibility, toggles the children only on a change, moves the element and calls OnUpdate
 * last.
 */
#include "race/UIFollowObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/ScreenRoot.h"

void UIFollowObject::SetVisible(bool val) {
    mIsVisible = val;
    if (!m_Trans) m_Trans = transform();
    // The element itself stays active, so that its own Update can go on and show the children
    // again.
    for (int i = 0; i < m_Trans->childCount(); ++i) m_Trans->GetChild(i)->gameObject()->SetActive(val);
}

void UIFollowObject::Start() {
    m_Trans = transform();
    if (!target) {
        Log::Error("Expected to have 'target' set to a valid transform");
        setEnabled(false);
        return;
    }
    if (!gameCamera) gameCamera = Camera::ForLayer(target->gameObject()->layer());
    if (!uiCamera) uiCamera = Camera::ForLayer(gameObject()->layer());
    SetVisible(false);
}

void UIFollowObject::Update() {
    Camera* cam = gameCamera.get();
    if (!target || !cam) {
        // The object or its camera went away: nothing to follow.
        if (mIsVisible) SetVisible(false);
        OnUpdate(false);
        return;
    }
    const Vector3 v = cam->WorldToViewportPoint(target->position());
    // Viewport coordinates run from 0 to 1 across the screen: x = 0.5 passes, x = 1.2 does not. A
    // perspective camera also needs a positive depth, as points behind it can project into the
    // same range.
    const bool visible = (cam->orthographic || v.z > 0) && (!disableIfInvisible || (v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1));
    if (visible != mIsVisible) SetVisible(visible);
    if (visible) {
        // Widgets live in the screen root's space, which the UI camera covers whole.
        m_Trans->setPosition(ScreenRoot::ViewportToWorld({v.x, v.y, 0}));
        const Vector3 local = m_Trans->localPosition();
        // Snapped down to whole units: 10.7 becomes 10 and -0.3 becomes -1.
        m_Trans->setLocalPosition({Math::Floor(local.x), Math::Floor(local.y), 0});
    }
    OnUpdate(visible);
}
