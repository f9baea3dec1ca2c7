#pragma once
#include "engine/core/Behaviour.h"

/// On the upload button: each time it shows, the button takes clicks only for a player logged
/// in to the profile server whose last upload is at least an hour old.
class SyncProgressButton : public Behaviour {
public:
    static constexpr int kSyncInterval = 3600;

    void Refresh();
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override { Refresh(); }
};
