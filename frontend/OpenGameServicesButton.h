#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Button;

/// Opens every leaderboard at the platform's game services (signing in first when needed),
/// under the loading overlay. Its button rests disabled until the services answer, or at most
/// four seconds.
class OpenGameServicesButton : public Behaviour {
public:
    static constexpr const char* kConnectingText = "Connecting to Play Games Services...";
    static constexpr float kOverlayAlpha = 0.92f;
    static constexpr float kOverlayHideDelay = 5.0f;
    /// Seconds after which the button comes back even when the services never answer.
    static constexpr float kFallbackDelay = 4.0f;

    void OnClick();

    bool takesStepCallbacks() const override { return false; }

private:
    /// Lowers the overlay and enables the button when it still exists (only when it is still
    /// disabled, if `onlyWhenDisabled`).
    static void Restore(const Ref<Button>& button, bool onlyWhenDisabled);
};
