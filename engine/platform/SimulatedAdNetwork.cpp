/*
 * Creates the simulated ad objects and gives them what they share: settings, call log, callback
 * queue and one full-screen screen. Banners and interstitials belong to the caller and are only
 * tracked weakly here, while the rewarded video is owned and reused. Ad objects reach back through
 * a plain pointer, which the destructor clears by detaching them.
 */
#include "engine/platform/SimulatedAdNetwork.h"

#include <algorithm>
#include <utility>

#include "engine/platform/SimulatedAdBanner.h"
#include "engine/platform/SimulatedFullScreenAd.h"
#include "engine/platform/SimulatedRewardVideo.h"

namespace {

const char* SizeName(BannerSize s) { return s == BannerSize::Smart ? "smart" : "standard"; }
const char* PositionName(BannerPlacement p) { return p == BannerPlacement::Bottom ? "bottom" : "top"; }

template <class T>
void Prune(std::vector<std::weak_ptr<T>>& list) {
    // Drops entries whose ad was released. It runs before each insertion, so the lists do not grow
    // with ads that are gone.
    std::erase_if(list, [](const std::weak_ptr<T>& w) { return w.expired(); });
}

}  // namespace

// screen_ keeps a reference to queue_, so queue_ must stay declared before it: it is then built
// first and destroyed last.
SimulatedAdNetwork::SimulatedAdNetwork() : screen_(queue_, Name) {
    queue_.SetShutdownHandler([this] { screen_.Abandon(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // Callers may hold their ads longer than the network lives; detaching keeps those ads from
    // using a dangling pointer.
    for (auto& w : banners_)
        if (auto b = w.lock()) b->Detach();
    for (auto& w : interstitials_)
        if (auto i = w.lock()) i->Detach();
    if (rewarded_) rewarded_->Detach();
}

void SimulatedAdNetwork::Initialize(std::function<void()> onComplete) {
    calls_.Record("Initialize");
    // The call is recorded even when the script says that the start never completes; onComplete is
    // then dropped.
    if (!settings_.startCompletes) return;
    queue_.Post(settings_.startDelay, [fn = std::move(onComplete)] {
        // An empty function is allowed and is simply not called.
        if (fn) fn();
    });
}

std::shared_ptr<AdBanner> SimulatedAdNetwork::CreateBanner(const std::string& unitId, BannerSize size,
                                                             BannerPlacement position) {
    calls_.Record("CreateBanner", {unitId, SizeName(size), PositionName(position)});
    auto banner = std::make_shared<SimulatedAdBanner>(*this, unitId, size, position);
    Prune(banners_);
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<FullScreenAd> SimulatedAdNetwork::CreateInterstitial(const std::string& unitId) {
    calls_.Record("CreateInterstitial", {unitId});
    auto ad = std::make_shared<SimulatedFullScreenAd>(*this, unitId);
    Prune(interstitials_);
    interstitials_.push_back(ad);
    return ad;
}

std::shared_ptr<RewardVideo> SimulatedAdNetwork::RewardedVideo() {
    calls_.Record("RewardedVideo");
    // Made on first request; later calls return the same object, so handlers added to it earlier
    // stay in place.
    if (!rewarded_) rewarded_ = std::make_shared<SimulatedRewardVideo>(*this);
    return rewarded_;
}

std::shared_ptr<const AdBanner> SimulatedAdNetwork::visibleBanner() const {
    // Walks from the newest to the oldest, so a hidden or unloaded newer banner lets an older
    // visible one show.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
        if (auto b = it->lock(); b && b->isVisible()) return b;
    return nullptr;
}

bool SimulatedAdNetwork::Fills(const AdScript& kind, const std::string& unitId) const {
    auto it = settings_.unitFill.find(unitId);
    // A unit's own entry wins in both directions: false makes one unit fail although its kind
    // fills, and true does the reverse.
    return it != settings_.unitFill.end() ? it->second : kind.fill;
}
