#pragma once
#include <string>

#include "engine/core/Behaviour.h"

/// Reports a screen view of `screen` at its first frame, when the analytics object exists.
class TrackScreen : public Behaviour {
public:
    /// The screen's name as analytics shows it; a scene may set another.
    std::string screen = "MAIN MENU";

protected:
    void Start() override;
};
