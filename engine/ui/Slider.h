#pragma once
#include "engine/ui/ProgressBar.h"

/// A progress bar the player drags: pressing or dragging on its collider sets the value under
/// the touch.
class Slider : public ProgressBar {
public:
    void OnPress(bool isPressed) override;
    void OnDrag(Vector2 delta) override;
};
