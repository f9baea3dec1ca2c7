#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/TouchReceiver.h"

/// On the account screen's close button: saves the profile as the screen goes (the player stays
/// logged in to the profile server).
class CancelSyncProfile : public Behaviour, public TouchReceiver {
public:
    void OnClick() override;
    bool takesStepCallbacks() const override { return false; }
};
