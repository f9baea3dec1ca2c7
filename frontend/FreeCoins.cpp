/*
 * Leads a tap to a rewarded video. When the slot is ready OnClick shows the video directly;
 * otherwise it raises the overlay and sends a request, whose answer comes back to
 * OnRewardedRequest. Both ways of showing go through ShowVideo, which passes the network and the
 * result to the menu manager.
 */
#include "frontend/FreeCoins.h"

#include "engine/core/Ref.h"
#include "foundation/Delegates.h"
#include "frontend/MenuManager.h"
#include "frontend/TopMsgUI.h"
#include "services/GameAds.h"
#include "services/RewardedResponse.h"

void FreeCoins::ShowVideo() {
    // The callback captures nothing and looks the menu up when the result arrives, so it does not
    // need this button to be alive.
    GameAds::ShowRewardedVideo(GameAds::RewardedSlot::FreeCoins, [](const std::string& network, RewardedResponse r) {
        if (MenuManager* menu = MenuManager::Instance) menu->OnRewardedComplete(network, r);
    });
}

void FreeCoins::OnClick() {
    if (GameAds::RewardedReady(GameAds::RewardedSlot::FreeCoins)) {
        ShowVideo();
        return;
    }
    Delegates::OnSomethingLoading.Raise(true, kLoadingKey, "", kOverlayAlpha, true, kLoadingHide);
    // The answer may come after the menu has gone: it reaches a live button only.
    GameAds::RequestRewarded(GameAds::RewardedSlot::FreeCoins, [self = Ref<FreeCoins>(this)](bool success) {
        if (FreeCoins* button = self.get()) button->OnRewardedRequest(success);
    });
}

void FreeCoins::OnRewardedRequest(bool success) {
    if (success) {
        Delegates::OnSomethingLoading.Raise(true, kPleaseWaitKey, "", kOverlayAlpha, true, kPleaseWaitHide);
        ShowVideo();
        return;
    }
    // The overlay is told to go before the message is put up.
    Delegates::OnSomethingLoading.Raise(false, "", "", 1.0f, true, kNoAdHide);
    if (TopMsgUI* top = TopMsgUI::Instance) top->Message(TopMsgType::Info, noAdsTitle, noAdsMsg, "", true);
}
