#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/TouchReceiver.h"

/// A leftover button of the options: its click only writes "popup" to the log.
class ResetGameDataButton : public Behaviour, public TouchReceiver {
public:
    void OnClick() override;
};
