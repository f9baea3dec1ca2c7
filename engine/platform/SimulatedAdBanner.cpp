/*
 * Plays out a banner's life without a real network: calls are recorded, and a load finishes later
 * through the network's queue. Visibility is never stored but follows from the loaded, hidden and
 * destroyed flags. Once detached, the calls do nothing and are not recorded.
 */
#include "engine/platform/SimulatedAdBanner.h"

#include <utility>

#include "engine/platform/SimulatedAdNetwork.h"

SimulatedAdBanner::SimulatedAdBanner(SimulatedAdNetwork& network, std::string unitId, BannerSize size,
                                         BannerPlacement position)
    : network_(&network), unitId_(std::move(unitId)), size_(size), position_(position) {}

void SimulatedAdBanner::LoadAd(const AdLoadOptions&) {
    if (!network_) return;
    network_->calls().Record("Banner.LoadAd", {unitId_});
    if (destroyed_) return;
    // A reload takes a visible banner off the screen until the new load fills.
    loaded_ = false;
    // Numbers the loads, so that a second LoadAd makes the result of the first one stale.
    const uint64_t load = ++load_;
    const AdScript& script = network_->settings().banner;
    // The outcome and message are fixed at the call, so script changes during the delay do not
    // affect this load.
    const bool fills = network_->Fills(script, unitId_);
    const std::string message = script.failMessage;
    std::weak_ptr<SimulatedAdBanner> weak = weak_from_this();
    network_->queue().Post(script.loadDelay, [weak, load, fills, message] {
        auto self = weak.lock();
        if (!self || self->destroyed_ || self->load_ != load) return;
        if (fills) {
            self->loaded_ = true;
            self->hidden_ = false;  // a loaded banner shows itself
            self->onLoaded.Raise();
        } else {
            self->onLoadFailed.Raise(message);
        }
    });
}

void SimulatedAdBanner::Show() {
    if (!network_) return;
    network_->calls().Record("Banner.Show", {unitId_});
    hidden_ = false;
}

void SimulatedAdBanner::Hide() {
    if (!network_) return;
    network_->calls().Record("Banner.Hide", {unitId_});
    hidden_ = true;
}

void SimulatedAdBanner::Destroy() {
    if (!network_) return;
    network_->calls().Record("Banner.Destroy", {unitId_});
    destroyed_ = true;
    loaded_ = false;
}
