#pragma once
#include "engine/core/Behaviour.h"

/// On a camera's object: the camera clears depth and colour to its background colour before it
/// draws (the renderer clears per camera by its clear mode, so this sets that mode).
class ClearCamera : public Behaviour {
public:
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
};
