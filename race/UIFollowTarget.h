#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

class Camera;

/// Keeps a UI element over a named part of the player's car while the chase camera is in use,
/// and parks it at `fixedPos` otherwise (cockpit camera, looking back).
class UIFollowTarget : public Behaviour {
public:
    Ref<Transform> fixedPos;   // the place whose local position the element takes when not following
    float followDamp = 2;      // follow rate per second
    std::string targetName;    // the part of the player's car to follow
    bool hideObj = false;      // keeps the element hidden while it follows
    Ref<Transform> target;
    Ref<Camera> mGameCamera;   // draws the target's layer
    Ref<Camera> mUICamera;     // draws the element's layer
    bool mIsVisible = false;
    Ref<Transform> m_trans;

    /// True without a game or level manager; else the chase camera is selected and the race
    /// camera is not looking back.
    bool followPlayer() const;
    /// Follows `_target`, taking the cameras that draw its layer and the element's.
    void SetTarget(Transform* _target);
    /// Remembers the visibility and (de)activates every direct child of the element.
    void SetVisible(bool val);
    /// A followed part that still exists and a camera that draws it.
    bool HasTarget() const;

protected:
    void Start() override;
    void Update() override;

private:
    Routine Bind();
    Transform* trans();
};
