#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class TextLabel;

/// The opening scene's loading screen: waits for the game manager, starts advertising (waiting
/// at most kAdsStartWait seconds for it), reports the screen view, asks the game server whether
/// a daily reward is due and shows its window while it is, then loads the menu scene
/// asynchronously behind a percentage that never goes down.
class IntroLoading : public Behaviour {
public:
    static constexpr const char* kDailyRewardsPath = "/Rewards/daily_rewards_new.php";
    static constexpr const char* kLoadingText = "Loading....  ";
    static constexpr const char* kPleaseWaitText = "Please Wait...";
    /// Longest wait, in real seconds, for the advertising start-up before the opening goes on.
    static constexpr float kAdsStartWait = 10.0f;
    /// Least time between two daily claims before the server is asked, seconds (20 hours).
    static constexpr int64_t kDailyRewardWait = 72000;

    /// The daily-reward window's object; shown while a reward is due, the opening waits until
    /// it is inactive again. Without one no reward window is shown at all.
    Ref<GameObject> dailyRewardsUI;
    /// The loading label (optional: labelText() carries the same text).
    Ref<TextLabel> label;

    /// The text the loading label shows.
    const std::string& labelText() const { return labelText_; }
    /// The stage the opening has reached (for tests and the loading screen's own checks).
    enum class Stage { WaitingForManager, StartingAds, WaitingForAnalytics, DailyReward, RewardWindow, LoadingMenu };
    Stage stage() const { return stage_; }

    /// Whether a daily-reward reply body means a reward is due: "NOT_CLAIMED" only to a player
    /// who never claimed; a JSON object's integer `d` when it is below `rewardCount` and equal to
    /// `claimedDay`; anything else (no `d`, a `d` that is not an integer, not JSON) means none.
    static bool RewardDue(const std::string& body, int claimedDay, int64_t lastClaimTime, size_t rewardCount);
    /// One frame of the menu load: raises `oran` (the highest percentage shown) to this frame's
    /// progress (clamped to 0..1, times 100, rounded up) and returns the label's text.
    static std::string LoadingText(float progress, int& oran);

protected:
    void Start() override;
    void OnApplicationQuit() override;

private:
    Routine Opening();
    /// Asks the game server; sets `due` when a reward is due.
    Routine CheckDailyReward(bool& due);
    void SetLabel(const std::string& text);

    std::string labelText_;
    Stage stage_ = Stage::WaitingForManager;
};
