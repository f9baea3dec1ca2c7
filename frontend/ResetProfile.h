#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/TouchReceiver.h"

/// The options' reset button: asks before the player's progress is deleted.
class ResetProfile : public Behaviour, public TouchReceiver {
public:
    static constexpr const char* kTitle = "RESET PROFILE";
    static constexpr const char* kText =
        "You will lose all your local data.\nThis operation cannot be undone.\n\nWould you like to proceed?";

    /// Opens the pop-up; its "Reset" button runs the game manager's profile reset.
    void OnClick() override;
};
