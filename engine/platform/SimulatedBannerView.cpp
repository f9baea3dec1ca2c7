/*
 * Plays a scripted banner: each load asks the network whether the unit fills and posts the result
 * on the network's callback queue. Visibility is derived from the loaded, hidden and destroyed
 * flags. Once the network is detached, the calls here return before they record anything.
 */
#include "engine/platform/SimulatedBannerView.h"

#include <utility>

#include "engine/platform/SimulatedAdNetwork.h"

SimulatedBannerView::SimulatedBannerView(SimulatedAdNetwork& network, std::string unitId, AdSize size,
                                         AdPosition position)
    : network_(&network), unitId_(std::move(unitId)), size_(size), position_(position) {}

void SimulatedBannerView::LoadAd(const AdRequest&) {
    if (!network_) return;
    network_->calls().Record("Banner.LoadAd", {unitId_});
    if (destroyed_) return;
    loaded_ = false;
    // The number ties a queued result to its request: after a second LoadAd, load_ is 2 and the
    // result carrying 1 is dropped.
    const uint64_t load = ++load_;
    const AdScript& script = network_->settings().banner;
    const bool fills = network_->Fills(script, unitId_);
    const std::string message = script.failMessage;
    // Needs a banner owned by a shared_ptr; otherwise the weak pointer is empty and the result is
    // dropped.
    std::weak_ptr<SimulatedBannerView> weak = weak_from_this();
    network_->queue().Post(script.loadDelay, [weak, load, fills, message] {
        auto self = weak.lock();
        if (!self || self->destroyed_ || self->load_ != load) return;
        if (fills) {
            self->loaded_ = true;
            self->hidden_ = false;  // a loaded banner shows itself
            self->OnAdLoaded.Raise();
        } else {
            self->OnAdFailedToLoad.Raise(message);
        }
    });
}

void SimulatedBannerView::Show() {
    if (!network_) return;
    network_->calls().Record("Banner.Show", {unitId_});
    hidden_ = false;
}

void SimulatedBannerView::Hide() {
    if (!network_) return;
    network_->calls().Record("Banner.Hide", {unitId_});
    hidden_ = true;
}

void SimulatedBannerView::Destroy() {
    if (!network_) return;
    network_->calls().Record("Banner.Destroy", {unitId_});
    destroyed_ = true;
    loaded_ = false;
}
