#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/TouchReceiver.h"

/// The invisible drag area over the garage car: drags turn the turntable and tilt the camera
/// (the touch router then sends no click), a release lets the table coast.
class SpinGarageArea : public Behaviour, public TouchReceiver {
public:
    /// After this many real seconds the area's widget keeps its anchors (set at start only).
    static constexpr float kAnchorsSettle = 1.0f;

    void OnDrag(Vector2 delta) override;
    void OnDragEnd() override;

protected:
    void Start() override;
};
