/*
 * Builds the tiles of the unclaimed days on enable; from then on a tile drives the window through
 * IslemTamam. That call either closes the window or starts a coroutine that posts the claim and
 * closes the window afterwards. The tile has granted the reward before it calls, so the result of
 * the request is not looked at here.
 */
#include "frontend/DailyRewardList.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Timing.h"
#include "engine/core/Transform.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpForm.h"
#include "engine/platform/Device.h"
#include "engine/ui/GridLayout.h"
#include "foundation/Custom.h"
#include "foundation/DailyReward.h"
#include "frontend/DailyRewardNode.h"
#include "race/GameManager.h"
#include "services/Analytics.h"
#include "services/AnalyticsSettings.h"

void DailyRewardList::OnEnable() {
    grid = gameObject()->GetComponentInChildren<GridLayout>(true);
    GridLayout* g = grid.get();
    if (!g) {
        gameObject()->SetActive(false);
        return;
    }
    // Every earlier tile goes, shown or not (the window may open more than once).
    Custom::DestroyChildren(g->transform());
    nodes_.clear();
    GameManager* gm = GameManager::Instance;
    const std::vector<DailyReward> rewards = gm ? gm->DailyRewards() : std::vector<DailyReward>{};
    const int claimedDay = gm ? gm->dailyRewardsClaimedDay : 0;
    bool first = true;
    for (size_t i = 0; i < rewards.size(); ++i) {
        // Days count from 1 and i from 0: with claimedDay 2, i = 0 and i = 1 are skipped and i =
        // 2, day 3, gets the first tile.
        if (static_cast<int>(i) + 1 <= claimedDay) continue;  // claimed already
        GameObject* tile = rewardNode ? Custom::CreateObject(rewardNode, g->transform()) : nullptr;
        DailyRewardNode* node = tile ? tile->GetComponent<DailyRewardNode>() : nullptr;
        if (!node) continue;
        tile->setName("DailyRewardDay_" + std::to_string(i + 1));
        // With its window set here, the tile need not search its parents when it is claimed.
        node->list = this;
        node->Set(first, static_cast<int>(i), rewards[i]);
        nodes_.emplace_back(node);
        first = false;
    }
    g->Reposition();
}

void DailyRewardList::IslemTamam(bool run) {
    if (!run) {
        gameObject()->SetActive(false);
        return;
    }
    // One notice at a time: a claim that comes while the coroutine runs is ignored.
    if (claim_.isRunning()) return;
    // On the scene-independent scheduler: closing the window early does not stop the report.
    claim_ = Timing::RunCoroutine(ClaimDailyRewards(), this);
}

Routine DailyRewardList::ClaimDailyRewards() {
    GameManager* gm = GameManager::Instance;
    // Without a base address the url stays empty, which skips both the request and the warning;
    // the window still closes and the claim still goes to analytics.
    const std::string url = HttpClient::BaseUrl().empty() ? std::string() : HttpClient::Url(kClaimPath);
    // The form carries the device id: it goes out encrypted, or in the clear only to this machine.
    if (gm && !url.empty() && AnalyticsSettings::IsAllowedUrl(url)) {
        HttpForm form;
        form.AddField("d", Device::deviceUniqueIdentifier());
        form.AddField("v", gm->appVersion());
        form.AddField("bundle", gm->bundle());
        request_ = HttpClient::Main().PostForm(url, form);
        co_await request_;
    } else if (!url.empty()) {
        Log::Warning("daily rewards: the game server is neither https nor on this machine; the claim is not sent");
    }
    gameObject()->SetActive(false);
    // The manager may have gone during the wait, so the pointer is read again before it is used.
    gm = GameManager::Instance;
    if (Analytics* a = Analytics::Instance; a && gm)
        a->DailyRewardsAldi(gm->dailyRewardsClaimedDay, Device::deviceUniqueIdentifier());
    request_.reset();
}
