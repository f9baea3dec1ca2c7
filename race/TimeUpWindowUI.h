#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class LevelManager;
class TryAgainCounter;
enum class RewardedResponse;

/// The time-up window's content: offers a video to continue, or falls back to paying for it.
/// The arena's rewarded slot decides which of the two buttons shows.
class TimeUpWindowUI : public Behaviour {
public:
    /// Seconds of the processing overlay after a video before the run goes on.
    static constexpr float kVideoOverlayTime = 1.3f;

    Ref<GameObject> watchVideoButton;
    Ref<GameObject> purchaseButton;
    Ref<TryAgainCounter> counter;
    bool purchaseMode = false;

    /// The watch-video button: holds the countdown and shows the arena's video, or falls back to
    /// the purchase with an error message when none is ready.
    void WatchVideo();
    /// The video's end: after the overlay's time a completed video continues the run, anything
    /// else falls back to the purchase.
    void OnRewardedComplete(const std::string& network, RewardedResponse response);
    /// Hides the watch-video button, shows the purchase button and gives the full countdown again.
    void ChangeToPurchaseMode();
    /// The pay button: holds the countdown and buys the continue (or ends the run when the
    /// price is no longer affordable). Acts once in a time-out, until the window opens again.
    void PurchaseContinue();
    /// A purchase was pressed since the window opened.
    bool purchasing() const { return purchasing_; }
    bool takesStepCallbacks() const override { return false; }

protected:
    /// Offers the video when one is ready for the arena slot, else the purchase.
    void OnEnable() override;
    void OnDisable() override;

private:
    void ContinueAfterVideo(LevelManager& lm, bool completed);
    bool purchasing_ = false;
};
