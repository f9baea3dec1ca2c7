#pragma once
#include "engine/core/Behaviour.h"

/// The opening scene's loading routine: waits for the game manager, then loads the menu scene
/// asynchronously behind a percentage.
class IntroLoading : public Behaviour {
public:
    /// The text the loading label shows (the label widget reads it).
    const std::string& labelText() const { return labelText_; }

protected:
    void Start() override;

private:
    Routine Opening();
    std::string labelText_;
};
