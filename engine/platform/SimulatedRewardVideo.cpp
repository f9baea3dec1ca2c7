/*
 * Runs one reusable rewarded video from load to reward. LoadAd posts the scripted result on the
 * network's queue, and Show hands the ad screen a set of handlers that turn its progress into the
 * object's events. Loads are numbered in load_, so a result is delivered only if no newer load or
 * successful show came after it.
 */
#include "engine/platform/SimulatedRewardVideo.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/SimulatedAdNetwork.h"

SimulatedRewardVideo::SimulatedRewardVideo(SimulatedAdNetwork& network) : network_(&network) {}

void SimulatedRewardVideo::LoadAd(const AdLoadOptions&, const std::string& unitId) {
    if (!network_) return;
    network_->calls().Record("Rewarded.LoadAd", {unitId});
    // The unit changes as soon as loading starts, so unitId_ names the requested video even if
    // that load then fails.
    unitId_ = unitId;
    loaded_ = false;
    const uint64_t load = ++load_;
    const AdScript& script = network_->settings().rewarded;
    const bool fills = network_->Fills(script, unitId);
    const std::string message = script.failMessage;
    std::weak_ptr<SimulatedRewardVideo> weak = weak_from_this();
    network_->queue().Post(script.loadDelay, [weak, load, fills, message] {
        auto self = weak.lock();
        if (!self || self->load_ != load) return;
        if (fills) {
            self->loaded_ = true;
            self->onLoaded.Raise();
        } else {
            self->onLoadFailed.Raise(message);
        }
    });
}

bool SimulatedRewardVideo::IsLoaded() const {
    if (!network_) return false;
    network_->calls().Record("Rewarded.IsLoaded", {unitId_});
    return loaded_;
}

void SimulatedRewardVideo::Show() {
    if (!network_) return;
    network_->calls().Record("Rewarded.Show", {unitId_});
    if (!loaded_) {
        Log::Warning("simulated rewarded video shown before it loaded");
        return;
    }
    const AdScript& script = network_->settings().rewarded;
    // Taken when the video is shown, so a reward edited in the settings during playback does not
    // affect this showing.
    const AdReward reward{script.rewardType, script.rewardAmount};
    std::weak_ptr<SimulatedRewardVideo> weak = weak_from_this();
    SimulatedAdScreen::Handlers handlers;
    handlers.onOpening = [weak] {
        if (auto self = weak.lock()) {
            self->onOpened.Raise();
            self->onStarted.Raise();
        }
    };
    // The reward hangs on the end of the video and not on its closing: onClosed ignores its flag
    // and raises only the dismissal.
    handlers.onEnded = [weak, reward] {
        if (auto self = weak.lock()) self->onRewarded.Raise(reward);
    };
    handlers.onClosed = [weak](bool) {
        if (auto self = weak.lock()) self->onDismissed.Raise();
    };
    // If the screen refuses, loaded_ is still true and the same video can be shown later.
    if (!network_->screen().Open(AdScreenKind::Rewarded, unitId_, script, std::move(handlers))) {
        Log::Warning("simulated rewarded video not shown: another screen covers the game");
        return;
    }
    loaded_ = false;  // the video is used up; the next one must be loaded
    ++load_;          // and a load still under way for it is void
}
