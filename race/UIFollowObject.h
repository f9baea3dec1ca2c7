#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Camera;

/// Keeps a UI element over a world object and hides its children while the object is off
/// screen or behind the camera. Derived markers react through OnUpdate.
class UIFollowObject : public Behaviour {
public:
    Ref<Transform> target;
    Ref<Camera> gameCamera;        // draws the target's layer (looked up when not set)
    Ref<Camera> uiCamera;          // draws the element's layer (looked up when not set)
    bool disableIfInvisible = true;
    bool mIsVisible = false;
    Ref<Transform> m_Trans;

    /// Remembers the visibility and (de)activates every direct child of the element.
    void SetVisible(bool val);

protected:
    void Start() override;
    void Update() override;
    /// Called once per frame with the visibility, after the element moved.
    virtual void OnUpdate(bool isVisible) { (void)isVisible; }
};
