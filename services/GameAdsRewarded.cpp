// Rewarded videos of the advertising manager: the walk along a slot's network list, readiness,
// the show and how each network's outcome reaches the caller.
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/platform/AdLoadOptions.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RewardVideo.h"
#include "engine/platform/VideoAdNetwork.h"
#include "foundation/AudioController.h"
#include "services/GameAds.h"

// Test mode wins over the type and gives the same sample unit for all of them. GameOver, like a
// value outside the enum, leaves the switch for the final return.
std::string GameAds::GetFirstNetworkRewardedUnit(RewardedType type) const {
    if (isTesting) return AdNetwork::SampleRewardedUnit;
    switch (type) {
        case RewardedType::Free: return firstNetworkRewardedFreeUnit;
        case RewardedType::Arena: return firstNetworkRewardedArenaUnit;
        case RewardedType::GameOver: break;
    }
    return firstNetworkRewardedGameOverUnit;
}

const std::string& GameAds::GetVideoNetworkRewardedPlacement(RewardedType type) const {
    switch (type) {
        case RewardedType::Free: return videoNetworkRewardedFreePlacement;
        case RewardedType::Arena: return videoNetworkRewardedArenaPlacement;
        case RewardedType::GameOver: break;
    }
    return videoNetworkRewardedGameOverPlacement;
}

const std::vector<std::string>& GameAds::RewardedNetworks(RewardedType type) const {
    switch (type) {
        case RewardedType::Free: return rewarded_free;
        case RewardedType::Arena: return arenaRewardedNetworks;
        case RewardedType::GameOver: break;
    }
    return rewarded;
}

// The race's slot names differ from the list names: Continue draws on the Arena list, and GameOver
// doubles as the fallback.
GameAds::RewardedType GameAds::TypeOf(RewardedSlot slot) {
    switch (slot) {
        case RewardedSlot::Continue: return RewardedType::Arena;
        case RewardedSlot::FreeCoins: return RewardedType::Free;
        case RewardedSlot::GameOver: break;
    }
    return RewardedType::GameOver;
}

// ---- The request and the list walk ----

void GameAds::RequestRewardedVideo(RewardedType type, std::function<void(bool)> readyCallback) {
    if (!isInitialized) {
        RewardedReadyNetwork.clear();
        if (readyCallback) readyCallback(false);
        return;
    }
    // Kept in a member because the walk resumes from load callbacks, which do not carry the type.
    currentRewardedType = type;
    const std::vector<std::string>& list = RewardedNetworks(type);
    rewardedQueue.assign(list.begin(), list.end());
    // Only the latest caller hears the outcome, also of a walk an earlier request started.
    OnRewardedLoaded.Clear();
    // An empty list is answered at once and leaves RewardedReadyNetwork alone, so a video found
    // earlier stays on offer.
    if (rewardedQueue.empty()) {
        if (readyCallback) readyCallback(false);
        return;
    }
    // Subscribed before the walk, since the video network can be found ready, and the outcome
    // delivered, inside GetNextRewarded.
    if (readyCallback) OnRewardedLoaded.Subscribe(this, std::move(readyCallback));
    GetNextRewarded();
}

void GameAds::DeliverRewardedLoaded(bool loaded) { RaiseOnce(OnRewardedLoaded, loaded); }

// Goes down the queue to the first usable network. A first-network load returns with the rest
// still queued, and its failure handler calls this again; the video network is just polled and
// settles within the call. With both listed in that order, a failed load moves on to the video
// network's placement, and if that is not ready the caller hears false.
void GameAds::GetNextRewarded() {
    while (!rewardedQueue.empty()) {
        const std::string name = rewardedQueue.front();
        rewardedQueue.pop_front();
        if (name == FIRST_NETWORK) {
            // The outcome comes back through the first network's handlers.
            FirstNetworkRewardedInstance()->LoadAd(AdLoadOptions{}, GetFirstNetworkRewardedUnit(currentRewardedType));
            return;
        }
        if (name == VIDEO_NETWORK) {
            if (!PlatformServices::videoAds().IsReady(GetVideoNetworkRewardedPlacement(currentRewardedType))) continue;
            // Emptied so that a first-network failure arriving later has no further names to try.
            rewardedQueue.clear();
            RewardedReadyNetwork = VIDEO_NETWORK;
            DeliverRewardedLoaded(true);
            return;
        }
        rewardedQueue.clear();  // a name this game does not know ends the walk
        RewardedReadyNetwork.clear();
        DeliverRewardedLoaded(false);
        return;
    }
    DeliverRewardedLoaded(false);
}

// ---- The first network's rewarded handlers (registered once on its shared object) ----

void GameAds::FirstNetworkRewardedLoaded() {
    Log::Info("ADMOB_RewardedLoaded() rewarded cekildi.");
    FirstNetworkRewardedLoadResult(true);
}

void GameAds::FirstNetworkRewardedFailedToLoad(std::string message) {
    Log::Info("ADMOB_RewardedLoadFailed video cekilemedi, sebep : " + message);
    FirstNetworkRewardedLoadResult(false);
}

// Shared end of both load handlers: a success is reported at once, while a failure lets
// GetNextRewarded try the remaining names before the caller hears anything.
void GameAds::FirstNetworkRewardedLoadResult(bool success) {
    if (success) {
        RewardedReadyNetwork = FIRST_NETWORK;
        DeliverRewardedLoaded(true);
    } else {
        // A failure that arrives after a newer walk ended on the video network leaves its video
        // offered: only a first-network readiness is withdrawn.
        if (RewardedReadyNetwork == FIRST_NETWORK) RewardedReadyNetwork.clear();
        GetNextRewarded();
    }
}

void GameAds::FirstNetworkRewardedVideoOpening() {
    if (AudioController* audio = AudioController::Instance) audio->SwitchAdSnapshot();
}

// The flag set here makes FirstNetworkRewardedVideoClosed return without a report, so a completed
// video that is closed afterwards is not also reported as Skipped.
void GameAds::FirstNetworkRewardedVideoCompleted(AdReward) {
    firstNetworkRewardedSuccess = true;
    RaiseOnce(OnRewardedCompleted, std::string(FIRST_NETWORK), RewardedResponse::Completed);
}

void GameAds::FirstNetworkRewardedVideoClosed() {
    if (firstNetworkRewardedSuccess) return;
    RaiseOnce(OnRewardedCompleted, std::string(FIRST_NETWORK), RewardedResponse::Skipped);
}

// ---- Readiness and the show ----

bool GameAds::RewardedReady(RewardedType type) const {
    // The recorded network is asked again, because its video may have been used since the request.
    // The first network has one shared object, so the type matters to the video network's
    // placement alone.
    if (RewardedReadyNetwork == FIRST_NETWORK) return firstNetworkRewardedInstance && firstNetworkRewardedInstance->IsLoaded();
    if (RewardedReadyNetwork == VIDEO_NETWORK)
        return PlatformServices::videoAds().IsReady(GetVideoNetworkRewardedPlacement(type));
    return false;
}

void GameAds::ShowRewardedVideo(RewardedType type, RewardedCallback onCompleted) {
    currentRewardedType = type;
    OnRewardedCompleted.Clear();
    if (!RewardedReady(type)) {
        if (onCompleted) onCompleted("", RewardedResponse::RewardedNotReady);
        return;
    }
    // Without a callback no video is started, as its outcome would reach nobody.
    if (!onCompleted) return;
    OnRewardedCompleted.Subscribe(this, [cb = std::move(onCompleted)](std::string network, RewardedResponse r) {
        cb(network, r);
    });
    if (RewardedReadyNetwork == FIRST_NETWORK) {
        // Must be reset before Show: a true left by an earlier completed video would silence the
        // Skipped report of this one.
        firstNetworkRewardedSuccess = false;
        firstNetworkRewardedInstance->Show();
        return;
    }
    PlatformServices::videoAds().Show(GetVideoNetworkRewardedPlacement(type),
                                      [self = Ref<GameAds>(this)](ShowResult result) {
                                          if (GameAds* ads = self.get()) ads->VideoNetworkRewardedCompleted(result);
                                      });
}

// Clearing the record makes RewardedReady false until a new request finds a network. The first
// network's record stays in place after a show, and IsLoaded decides for it.
void GameAds::VideoNetworkRewardedCompleted(ShowResult result) {
    RewardedReadyNetwork.clear();
    RewardedResponse response;
    switch (result) {
        case ShowResult::Finished: response = RewardedResponse::Completed; break;
        case ShowResult::Skipped: response = RewardedResponse::Skipped; break;
        case ShowResult::Failed: response = RewardedResponse::Failed; break;
        default:
            // A result this game does not know: nobody is told, and the listener is dropped.
            OnRewardedCompleted.Clear();
            return;
    }
    RaiseOnce(OnRewardedCompleted, std::string(VIDEO_NETWORK), response);
}

// ---- The race's entry points ----

void GameAds::RequestRewarded(RewardedSlot slot, std::function<void(bool)> onLoaded) {
    // The slot's value serves as an index, so rewardedRequests needs a place for each
    // RewardedSlot. The count rises even without a manager.
    ++rewardedRequests[static_cast<int>(slot)];
    if (!Instance) {
        if (onLoaded) onLoaded(false);
        return;
    }
    Instance->RequestRewardedVideo(TypeOf(slot), std::move(onLoaded));
}

bool GameAds::RewardedReady(RewardedSlot slot) { return Instance && Instance->RewardedReady(TypeOf(slot)); }

// Without a manager the caller gets the same answer as for a video that is not ready: an empty
// network name and RewardedNotReady.
void GameAds::ShowRewardedVideo(RewardedSlot slot, RewardedCallback onCompleted) {
    if (!Instance) {
        if (onCompleted) onCompleted("", RewardedResponse::RewardedNotReady);
        return;
    }
    Instance->ShowRewardedVideo(TypeOf(slot), std::move(onCompleted));
}
