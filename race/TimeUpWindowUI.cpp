/*
 * Runs the choice between watching a video and paying to continue after a time-out. OnEnable picks
 * the button, WatchVideo leads through the ad and its overlay to ContinueAfterVideo, and any
 * failure ends in purchase mode. The countdown stops while the player acts and restarts on falling
 * back to the purchase. Both ways of continuing first check that the level is still in its
 * time-out.
 */
#include "race/TimeUpWindowUI.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Timing.h"
#include "foundation/AudioController.h"
#include "foundation/Delegates.h"
#include "frontend/TopMsgUI.h"
#include "race/LevelManager.h"
#include "race/TryAgainCounter.h"
#include "services/GameAds.h"
#include "services/RewardedResponse.h"

namespace {
bool VideoReady() { return GameAds::RewardedReady(GameAds::RewardedSlot::Continue); }
bool InTimeout(const LevelManager* lm) { return lm && lm->levelState == LevelState::Timeout; }
}  // namespace

void TimeUpWindowUI::OnEnable() {
    purchasing_ = false;
    const bool video = VideoReady();
    purchaseMode = !video;
    if (watchVideoButton) watchVideoButton->SetActive(video);
    if (purchaseButton) purchaseButton->SetActive(!video);
}

void TimeUpWindowUI::OnDisable() {
    // A standard exception from the audio call is logged here so that it does not escape while the
    // window is being disabled.
    try {
        if (AudioController* audio = AudioController::Instance) audio->TimeCounter(false);
    } catch (const std::exception& e) {
        Log::Warning(std::string("time-up window: ") + e.what());
    }
}

void TimeUpWindowUI::WatchVideo() {
    if (counter) counter->StopCounter();
    // Asked again because the ad that was ready when the window opened may no longer be.
    if (VideoReady()) {
        GameAds::ShowRewardedVideo(GameAds::RewardedSlot::Continue,
                                   [self = Ref<TimeUpWindowUI>(this)](const std::string& network, RewardedResponse r) {
                                       if (TimeUpWindowUI* ui = self.get()) ui->OnRewardedComplete(network, r);
                                   });
        return;
    }
    ChangeToPurchaseMode();
    if (TopMsgUI* msg = TopMsgUI::Instance) msg->Message(TopMsgType::Error, "", "No video ad available.", "", true);
}

void TimeUpWindowUI::OnRewardedComplete(const std::string& network, RewardedResponse response) {
    (void)network;
    Delegates::OnSomethingLoading.Raise(true, "Please wait...", "", 0.9f, true, kVideoOverlayTime);
    const bool completed = response == RewardedResponse::Completed;
    // On the scene-independent scheduler: the scene may be gone or the run over by then.
    Timing::CallDelayedRealtime(kVideoOverlayTime, [self = Ref<TimeUpWindowUI>(this),
                                                    level = Ref<LevelManager>(LevelManager::Instance), completed] {
        TimeUpWindowUI* ui = self.get();
        LevelManager* lm = level.get();
        // Tests the level captured when the video ended, not the current Instance, so a level
        // loaded during the wait is never continued by mistake.
        if (!ui || !InTimeout(lm)) return;
        ui->ContinueAfterVideo(*lm, completed);
    });
}

void TimeUpWindowUI::ContinueAfterVideo(LevelManager& lm, bool completed) {
    if (completed) {
        lm.ContinueGame();
    } else {
        ChangeToPurchaseMode();
    }
}

void TimeUpWindowUI::ChangeToPurchaseMode() {
    purchaseMode = true;
    if (watchVideoButton) watchVideoButton->SetActive(false);
    if (purchaseButton) purchaseButton->SetActive(true);
    if (counter) counter->Restart();
}

void TimeUpWindowUI::PurchaseContinue() {
    LevelManager* lm = LevelManager::Instance;
    // Blocks a second press; the flag is cleared in OnEnable alone. InTimeout is false for a null
    // level manager, so lm can be used below.
    if (purchasing_ || !InTimeout(lm)) return;
    purchasing_ = true;
    if (counter) counter->StopCounter();
    lm->PurchaseContinue();
}
