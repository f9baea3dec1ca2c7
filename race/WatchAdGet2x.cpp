/*
 * Offers a rewarded video that pays the race's money once more, and then updates the results
 * screen. Start enables the button if a video is ready; otherwise Request asks for one, and
 * OnRewardedReady enables the button or withdraws the offer. OnClick fixes the amount and shows
 * the video; RewardedFinish pays at once and leaves the delayed screen change to
 * OnRewardedComplete. paid_ blocks a second payment and makes late request outcomes harmless.
 */
#include "race/WatchAdGet2x.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Timing.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "foundation/CountToValue.h"
#include "foundation/Custom.h"
#include "foundation/Operation.h"
#include "foundation/PriceType.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "services/GameAds.h"
#include "services/RewardedResponse.h"

namespace {
void SetActive(const Ref<GameObject>& go, bool active) {
    if (GameObject* g = go.get()) g->SetActive(active);
}

void ShowTopMessage(TopMsgType type, const char* title, const char* msg) {
    if (TopMsgUI* top = TopMsgUI::Instance) top->Message(type, title, msg, "", true);
}
}  // namespace

int WatchAdGet2x::RaceMoney() {
    LevelManager* lm = LevelManager::Instance;
    return lm ? lm->LevelMoney() : 0;
}

void WatchAdGet2x::Pay(int amount) {
    // RaceMoney gives 0 without a level manager, and nothing is booked then.
    if (amount <= 0) return;
    if (GameManager* gm = GameManager::Instance) gm->UpdateMoney(amount, PriceType::Money, Operation::Add);
}

void WatchAdGet2x::Start() {
    button = gameObject()->GetComponent<Button>();
    if (GameAds::RewardedReady(GameAds::RewardedSlot::GameOver)) {
        if (Button* b = button.get()) b->setIsEnabled(true);
    } else {
        if (Button* b = button.get()) b->setIsEnabled(false);
        Request();
    }
    // Widened before doubling, since twice a large int could overflow.
    if (TextLabel* label = gameMoney.get()) label->setText(Custom::ToCurrency(static_cast<int64_t>(RaceMoney()) * 2));
}

void WatchAdGet2x::Request() {
    // The answer may come after this object has gone; the Ref then yields null and the answer is
    // dropped.
    GameAds::RequestRewarded(GameAds::RewardedSlot::GameOver, [self = Ref<WatchAdGet2x>(this)](bool ready) {
        if (WatchAdGet2x* w = self.get()) w->OnRewardedReady(ready);
    });
}

void WatchAdGet2x::OnClick() {
    if (paid_) return;
    if (!GameAds::RewardedReady(GameAds::RewardedSlot::GameOver)) {
        ShowTopMessage(TopMsgType::Error, err, tryagain);
        return;
    }
    const int amount = RaceMoney();
    // Kept for RewardedFinish, so the payment matches the money at the tap even if the level's
    // figure changes during the video.
    shownAmount_ = amount;
    // The video outlives the screen at times: a completed one is paid even with no button left.
    GameAds::ShowRewardedVideo(GameAds::RewardedSlot::GameOver,
                               [self = Ref<WatchAdGet2x>(this), amount](const std::string& network, RewardedResponse r) {
                                   // A living component pays from shownAmount_ and checks paid_;
                                   // the captured amount serves only when it is gone.
                                   if (WatchAdGet2x* w = self.get()) w->RewardedFinish(network, r);
                                   else if (r == RewardedResponse::Completed) Pay(amount);
                               });
}

void WatchAdGet2x::RewardedFinish(const std::string& network, RewardedResponse response) {
    (void)network;
    // Falls back to the current race money when no amount was stored. The reset below keeps one
    // showing's amount from being used for another.
    const int amount = shownAmount_.value_or(RaceMoney());
    shownAmount_.reset();
    if (response == RewardedResponse::Completed) {
        if (paid_) return;
        // Set before paying, so a repeated completion report returns above instead of paying
        // again.
        paid_ = true;
        Pay(amount);
        if (Button* b = button.get()) b->setIsEnabled(false);
    }
    Timing::RunCoroutine(OnRewardedComplete(response, amount), this);
}

Routine WatchAdGet2x::OnRewardedComplete(RewardedResponse response, int amount) {
    co_await WaitForSecondsRealtime{kResultWait};
    if (response == RewardedResponse::Completed) {
        SetActive(eskiTotal, false);
        gameObject()->SetActive(false);
        SetActive(rewardedMoneyParent, true);
        // amount is the single share: with 500 earned, another 500 was paid and the count ends at
        // 1000.
        if (CountToValue* counter = rewardedMoney.get())
            counter->StartCounting(static_cast<int64_t>(amount) * 2, kCountDelay, &CountToValue::Currency);
        ShowTopMessage(TopMsgType::Info, tebrik, completedVideo);
        co_return;
    }
    ShowTopMessage(TopMsgType::Error, err, response == RewardedResponse::Skipped ? uncomplete : tryagain);
    co_await WaitForSecondsRealtime{kRetryWait};
    Request();
}

void WatchAdGet2x::OnRewardedReady(bool ready) {
    // After payment, a late outcome must not replace the doubled total with the plain one.
    if (paid_) return;
    if (ready) {
        // A video arrived after all: the offer can be taken.
        if (Button* b = button.get()) b->setIsEnabled(true);
        return;
    }
    try {
        SetActive(eskiTotal, false);
        gameObject()->SetActive(false);
        SetActive(rewardedMoneyParent, true);
        if (CountToValue* counter = rewardedMoney.get()) counter->StartCounting(RaceMoney(), 0.0f, &CountToValue::Currency);
    } catch (const std::exception& e) {
        Log::Warning(std::string("WatchAdGet2x: withdrawing the offer failed: ") + e.what());
    }
}
