#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class DailyRewardNode;
class GridLayout;
class HttpRequest;
class Prefab;

/// The daily-reward window of the opening: one tile per day of the reward calendar the player
/// has not claimed yet, only the first of them claimable. closed -> open (tiles built) ->
/// claimed (reward granted and recorded, the server's notice under way) -> closed. The
/// opening routine waits while the window is active.
class DailyRewardList : public Behaviour {
public:
    static constexpr const char* kClaimPath = "/Rewards/claim_daily_rewards_new.php";

    /// The tile template.
    const Prefab* rewardNode = nullptr;
    /// The grid the tiles go under (found among the children when the window opens).
    Ref<GridLayout> grid;

    /// true: tells the server of the claim and closes the window; false: closes it at once.
    void IslemTamam(bool run);
    /// The claim's notice to the server; closes the window when it has completed (any
    /// outcome, within the HTTP client's limits) and reports the claim to analytics.
    Routine ClaimDailyRewards();

    /// The tiles of this opening, in day order.
    const std::vector<Ref<DailyRewardNode>>& nodes() const { return nodes_; }
    /// The server's notice is under way.
    bool claiming() const { return claim_.isRunning(); }

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    std::vector<Ref<DailyRewardNode>> nodes_;
    Coroutine claim_;
    std::shared_ptr<HttpRequest> request_;
};
