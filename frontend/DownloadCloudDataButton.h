#pragma once
#include "engine/core/Behaviour.h"

/// Marks the account screen's download button; it has no behaviour (the sync window's steps do the work).
class DownloadCloudDataButton : public Behaviour {
public:
    bool takesStepCallbacks() const override { return false; }
};
