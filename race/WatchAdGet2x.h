#pragma once
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Button;
class CountToValue;
class GameObject;
class TextLabel;
enum class RewardedResponse;

/// The results screen's double-earnings button: a rewarded video of the game-over slot that,
/// watched to the end, pays the race's money a second time.
///
/// offered (enabled when a video is ready) -> video shown -> paid (button gone, the doubled
/// total counts up) or an error and a new request -> offered again, or withdrawn (button gone,
/// the plain total shown). The race's money is taken when the video is shown and paid as soon
/// as the video reports completion, at most once, even when the results screen has gone by
/// then; the screen's widgets are touched only while this component exists.
class WatchAdGet2x : public Behaviour {
public:
    static constexpr const char* tebrik = "CONGRATULATIONS!";
    static constexpr const char* completedVideo = "WOW! You doubled your earnings!";
    static constexpr const char* err = "ERROR";
    static constexpr const char* uncomplete = "The reward is cancelled due to uncompleted video.";
    static constexpr const char* tryagain = "Please try again.";
    /// Real seconds from the video's end to the screen's change, and from an error to the next request.
    static constexpr float kResultWait = 1.5f, kRetryWait = 0.5f;
    /// Scaled seconds before the doubled total starts counting.
    static constexpr float kCountDelay = 0.1f;

    /// The race's earnings as shown before doubling.
    Ref<GameObject> eskiTotal;
    /// Counts up to the final earnings; its parent is inactive until the outcome is known.
    Ref<CountToValue> rewardedMoney;
    Ref<GameObject> rewardedMoneyParent;
    /// The button's label: twice the race's money.
    Ref<TextLabel> gameMoney;
    /// This object's button (found at start).
    Ref<Button> button;

    /// The player tapped the button: shows a ready video, or says to try again.
    void OnClick();
    /// A shown video ended: a completed one is paid now; the screen follows on the
    /// scene-independent scheduler.
    void RewardedFinish(const std::string& network, RewardedResponse response);
    /// Outcome of a request for a video: a ready one enables the button, none withdraws the offer.
    void OnRewardedReady(bool ready);

    /// The doubled earnings have been paid.
    bool paid() const { return paid_; }

    bool takesStepCallbacks() const override { return false; }

protected:
    void Start() override;

private:
    Routine OnRewardedComplete(RewardedResponse response, int amount);
    void Request();
    static int RaceMoney();
    static void Pay(int amount);

    // The race's money when the video was shown.
    std::optional<int> shownAmount_;
    bool paid_ = false;
};
