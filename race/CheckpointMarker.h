#pragma once
#include "race/UIFollowObject.h"

/// The arrow over the arena's checkpoint: shown while the checkpoint is placed (its object
/// active) and on screen.
class CheckpointMarker : public UIFollowObject {
protected:
    void OnUpdate(bool isVisible) override;
};
