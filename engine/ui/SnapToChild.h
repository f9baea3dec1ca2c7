#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

class ScrollArea;

/// Put on a scroll view's content: after each drag, springs the view so that the child
/// nearest the view's centre (where the glide would have ended) sits at the centre, and reports
/// it through onCenter.
class SnapToChild : public Behaviour {
public:
    float springStrength = 8.0f;
    /// A drag longer than this (screen pixels) moves at least one child on, even when the
    /// nearest child is still the centred one (0: off).
    float nextPageThreshold = 0.0f;
    /// Called when the spring reaches the child.
    std::function<void()> onFinished;
    /// Raised with the newly centred child.
    Event<GameObject*> onCenter;

    GameObject* centeredObject() const { return centered_.get(); }
    /// Centres the child nearest the view's centre.
    void Recenter();
    /// Springs the view to centre `target` (a child of the content).
    void CenterOn(Transform* target);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    ScrollArea* scrollView();
    Ref<ScrollArea> scrollView_;
    Ref<GameObject> centered_;
};
