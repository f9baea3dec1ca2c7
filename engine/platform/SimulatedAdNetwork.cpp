#include "engine/platform/SimulatedAdNetwork.h"

#include <algorithm>
#include <utility>

#include "engine/platform/SimulatedBannerView.h"
#include "engine/platform/SimulatedInterstitialAd.h"
#include "engine/platform/SimulatedRewardedVideoAd.h"

namespace {

const char* SizeName(AdSize s) { return s == AdSize::Smart ? "smart" : "standard"; }
const char* PositionName(AdPosition p) { return p == AdPosition::Bottom ? "bottom" : "top"; }

template <class T>
void Prune(std::vector<std::weak_ptr<T>>& list) {
    std::erase_if(list, [](const std::weak_ptr<T>& w) { return w.expired(); });
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork() : screen_(queue_, Name) {
    queue_.SetShutdownHandler([this] { screen_.Abandon(); });
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    for (auto& w : banners_)
        if (auto b = w.lock()) b->Detach();
    for (auto& w : interstitials_)
        if (auto i = w.lock()) i->Detach();
    if (rewarded_) rewarded_->Detach();
}

void SimulatedAdNetwork::Initialize(std::function<void()> onComplete) {
    calls_.Record("Initialize");
    if (!settings_.startCompletes) return;
    queue_.Post(settings_.startDelay, [fn = std::move(onComplete)] {
        if (fn) fn();
    });
}

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBanner(const std::string& unitId, AdSize size,
                                                             AdPosition position) {
    calls_.Record("CreateBanner", {unitId, SizeName(size), PositionName(position)});
    auto banner = std::make_shared<SimulatedBannerView>(*this, unitId, size, position);
    Prune(banners_);
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitial(const std::string& unitId) {
    calls_.Record("CreateInterstitial", {unitId});
    auto ad = std::make_shared<SimulatedInterstitialAd>(*this, unitId);
    Prune(interstitials_);
    interstitials_.push_back(ad);
    return ad;
}

std::shared_ptr<RewardedVideoAd> SimulatedAdNetwork::RewardedVideo() {
    calls_.Record("RewardedVideo");
    if (!rewarded_) rewarded_ = std::make_shared<SimulatedRewardedVideoAd>(*this);
    return rewarded_;
}

std::shared_ptr<const BannerView> SimulatedAdNetwork::visibleBanner() const {
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
        if (auto b = it->lock(); b && b->isVisible()) return b;
    return nullptr;
}

bool SimulatedAdNetwork::Fills(const AdScript& kind, const std::string& unitId) const {
    auto it = settings_.unitFill.find(unitId);
    return it != settings_.unitFill.end() ? it->second : kind.fill;
}
