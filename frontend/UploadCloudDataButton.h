#pragma once
#include "engine/core/Behaviour.h"

/// Marks the account screen's upload button; it has no behaviour (the sync window's steps do the work).
class UploadCloudDataButton : public Behaviour {
public:
    bool takesStepCallbacks() const override { return false; }
};
