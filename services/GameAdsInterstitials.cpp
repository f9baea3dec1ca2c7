// Interstitials of the advertising manager: the race interstitial along the server's list at its
// frequency, and the licence-course interstitial of the first network.
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Timing.h"
#include "engine/platform/AdLoadOptions.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/FullScreenAd.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/VideoAdNetwork.h"
#include "services/GameAds.h"

// The pointer comes in by reference, so the reset empties the caller's member. It also happens
// after a std::exception from Destroy, which is just logged.
void GameAds::DestroyInterstitial(std::shared_ptr<FullScreenAd>& ad) {
    if (!ad) return;
    try {
        ad->Destroy();
    } catch (const std::exception& e) {
        Log::Warning(std::string("#### INTERSTITIAL DESTROY FAILED: ") + e.what());
    }
    ad.reset();  // a destroyed interstitial is never asked whether it is loaded again
}

// Besides answering, this stores the result in InterstitialGostermeli, which ShowRaceInterstitial
// reads later without recomputing it. With adAfterGame at 3, counts 0 to 2 give false and 3 gives
// true.
bool GameAds::InterstitialCekmeliMi() {
    InterstitialGostermeli = AdCounter >= adAfterGame;
    return InterstitialGostermeli;
}

// ---- The race interstitial ----

void GameAds::RequestRaceInterstitial(bool force) {
    // The loop runs twice at most: the second pass has no recorded network, so it returns at the
    // frequency test or breaks out to the walk.
    for (;;) {
        if (interstitial.empty()) {
            ReadyInterstitialNetwork.clear();
            return;
        }
        if (!force && !InterstitialCekmeliMi()) return;
        if (!isInitialized || ReadyInterstitialNetwork.empty()) break;
        if (ReadyInterstitialNetwork == FIRST_NETWORK) {
            if (firstNetworkInterstitial && firstNetworkInterstitial->IsLoaded()) return;  // the loaded one stays
            DestroyInterstitial(firstNetworkInterstitial);
        } else if (ReadyInterstitialNetwork == VIDEO_NETWORK) {
            if (PlatformServices::videoAds().IsReady(videoNetworkInterstitialPlacement)) return;
        } else {
            return;
        }
        // The recorded interstitial has been shown (or lost): start over, unforced.
        ReadyInterstitialNetwork.clear();
        // Closing an ad puts AdCounter back to 0, so with adAfterGame at 3 the second pass stops
        // at the frequency test. A later forced request then finds no recorded network and starts
        // the walk.
        force = false;
    }
    InterstitialQueue.assign(interstitial.begin(), interstitial.end());
    GetNextInterstitial();
}

// Walks the queue until a network has an ad or a load is under way. A first-network load answers
// later, so the method returns with the remaining names still queued, and
// FirstNetworkInterstitialFailedToLoad calls it again to go on with them.
void GameAds::GetNextInterstitial() {
    while (!InterstitialQueue.empty()) {
        const std::string name = InterstitialQueue.front();
        InterstitialQueue.pop_front();
        if (name == FIRST_NETWORK) {
            // An earlier interstitial still loading goes first, so only the new one reports.
            DestroyInterstitial(firstNetworkInterstitial);
            const std::string unit = isTesting ? AdNetwork::SampleInterstitialUnit : firstNetworkInterstitialUnit;
            firstNetworkInterstitial = PlatformServices::ads().CreateInterstitial(unit);
            firstNetworkInterstitial->onLoaded.Subscribe(this, &GameAds::FirstNetworkInterstitialLoaded);
            firstNetworkInterstitial->onLoadFailed.Subscribe(this, &GameAds::FirstNetworkInterstitialFailedToLoad);
            firstNetworkInterstitial->LoadAd(AdLoadOptions{});
            return;
        }
        if (name == VIDEO_NETWORK) {
            if (!PlatformServices::videoAds().IsReady(videoNetworkInterstitialPlacement)) continue;
            ReadyInterstitialNetwork = VIDEO_NETWORK;
            return;
        }
        return;  // a name this game does not know ends the walk
    }
    ReadyInterstitialNetwork.clear();
}

void GameAds::FirstNetworkInterstitialLoaded() { ReadyInterstitialNetwork = FIRST_NETWORK; }

void GameAds::FirstNetworkInterstitialFailedToLoad(std::string message) {
    Log::Info("#### INTERSTITIAL FAIL TO LOAD: " + message);
    GetNextInterstitial();
}

// True means an ad was put up and onFinished follows it; on false onFinished has already run
// inside this call. A caller that continued on the return value as well would continue twice.
bool GameAds::ShowRaceInterstitial(const std::function<void()>& onFinished, bool force) {
    ++AdCounter;  // 8 bits: wraps from 255 to 0
    OnIntestitialFinished.Clear();
    // InterstitialGostermeli is not recomputed here, so a count that reaches adAfterGame in this
    // call takes effect at the next unforced request.
    if ((force || InterstitialGostermeli) && isInitialized && !ReadyInterstitialNetwork.empty()) {
        if (ReadyInterstitialNetwork == FIRST_NETWORK && firstNetworkInterstitial && firstNetworkInterstitial->IsLoaded()) {
            if (onFinished) OnIntestitialFinished.Subscribe(this, onFinished);
            // Removing the handler before adding it keeps a single subscription if Show is called
            // again on the same ad object, so one close is handled once.
            firstNetworkInterstitial->onDismissed.Unsubscribe(this, &GameAds::FirstNetworkInterstitialClosed);
            firstNetworkInterstitial->onDismissed.Subscribe(this, &GameAds::FirstNetworkInterstitialClosed);
            firstNetworkInterstitial->Show();
            return true;
        }
        if (ReadyInterstitialNetwork == VIDEO_NETWORK &&
            PlatformServices::videoAds().IsReady(videoNetworkInterstitialPlacement)) {
            if (onFinished) OnIntestitialFinished.Subscribe(this, onFinished);
            // The network may answer after the manager has gone; the Ref then gives null and the
            // result is dropped.
            PlatformServices::videoAds().Show(videoNetworkInterstitialPlacement, [self = Ref<GameAds>(this)](ShowResult r) {
                if (GameAds* ads = self.get()) ads->VideoNetworkInterstitialCallback(r);
            });
            return true;
        }
    }
    if (onFinished) onFinished();
    return false;
}

// Restarts the frequency count, which rises with each call of ShowRaceInterstitial whether or not
// an ad appears. With adAfterGame at 3, three more calls are needed before an unforced request is
// due.
void GameAds::InterstitialEnded() {
    InterstitialGostermeli = false;
    AdCounter = 0;
    ilkInterstitialIzledi = true;
}

void GameAds::DeliverInterstitialFinished() { RaiseOnce(OnIntestitialFinished); }

// The result is ignored: a skipped or failed video resets the count and lets the race go on just
// like a finished one.
void GameAds::VideoNetworkInterstitialCallback(ShowResult) {
    InterstitialEnded();
    DeliverInterstitialFinished();
}

// ReadyInterstitialNetwork keeps its value here. The null pointer left by the destroy makes
// ShowRaceInterstitial pass over it, and RequestRaceInterstitial clears it once a request gets
// past the frequency test.
void GameAds::FirstNetworkInterstitialClosed() {
    DestroyInterstitial(firstNetworkInterstitial);
    InterstitialEnded();
    // The race carries on a moment after the ad has gone, whatever scene is up by then.
    Timing::CallDelayedRealtime(
        kInterstitialFinishDelay,
        [self = Ref<GameAds>(this)] {
            GameAds* ads = self.get();
            if (!ads) return;
            try {
                ads->DeliverInterstitialFinished();
            } catch (const std::exception& e) {
                Log::Warning(std::string("#### INTERSTITIAL FINISH FAILED: ") + e.what());
            }
        },
        this);
}

// ---- The licence-course interstitial ----

bool GameAds::IsStaticInterstitialReady() const {
    return firstNetworkStaticInterstitialOn && firstNetworkStaticInterstitial && firstNetworkStaticInterstitial->IsLoaded();
}

// onLoadFinito is not called when an ad is already loaded or the switch is off.
// ShowLicenceInterstitial rules out both before it passes a callback, so its callback depends on
// the two load events alone.
void GameAds::RequestLicenceInterstitial(std::function<void(bool)> onLoadFinito) {
    if (IsStaticInterstitialReady()) return;
    DestroyInterstitial(firstNetworkStaticInterstitial);
    if (!firstNetworkStaticInterstitialOn) return;
    const std::string unit = isTesting ? AdNetwork::SampleInterstitialUnit : firstNetworkStaticInterstitialUnit;
    firstNetworkStaticInterstitial = PlatformServices::ads().CreateInterstitial(unit);
    if (onLoadFinito) {
        firstNetworkStaticInterstitial->onLoaded.Subscribe(this, [onLoadFinito] { onLoadFinito(true); });
        firstNetworkStaticInterstitial->onLoadFailed.Subscribe(this, [onLoadFinito](std::string) { onLoadFinito(false); });
    }
    firstNetworkStaticInterstitial->LoadAd(AdLoadOptions{});
}

// The caller must have checked that firstNetworkStaticInterstitial is set, as it is used here
// without a test.
void GameAds::ShowLoadedLicenceInterstitial(const std::function<void()>& onClose) {
    if (onClose) {
        firstNetworkStaticInterstitial->onDismissed.Unsubscribe(this);
        firstNetworkStaticInterstitial->onDismissed.Subscribe(this, onClose);
    }
    firstNetworkStaticInterstitial->Show();
}

// True means that onClose is to come later, not that an ad is on screen: with none loaded, one is
// requested first, and a failed load runs onClose directly.
bool GameAds::ShowLicenceInterstitial(const std::function<void()>& onClose) {
    if (!firstNetworkStaticInterstitialOn) {
        if (onClose) onClose();
        return false;
    }
    if (firstNetworkStaticInterstitial && firstNetworkStaticInterstitial->IsLoaded()) {
        ShowLoadedLicenceInterstitial(onClose);
        return true;
    }
    RequestLicenceInterstitial([self = Ref<GameAds>(this), onClose](bool loaded) {
        GameAds* ads = self.get();
        // If the manager has gone although the load succeeded, onClose still runs, so the caller
        // is not left waiting.
        if (loaded && ads && ads->firstNetworkStaticInterstitial) {
            ads->ShowLoadedLicenceInterstitial(onClose);
        } else if (onClose) {
            onClose();
        }
    });
    return true;
}

// ---- The race's entry points ----

bool GameAds::ShowInterstitial(bool force, const std::function<void()>& onClosed) {
    if (Instance) return Instance->ShowRaceInterstitial(onClosed, force);
    if (onClosed) onClosed();
    return false;
}

void GameAds::RequestInterstitial(bool force) {
    if (Instance) Instance->RequestRaceInterstitial(force);
}

void GameAds::RequestStaticInterstitial(std::function<void(bool)> onLoadFinito) {
    ++staticInterstitialRequests;
    if (Instance) Instance->RequestLicenceInterstitial(std::move(onLoadFinito));
}

bool GameAds::ShowStaticInterstitial(const std::function<void()>& onClosed) {
    ++staticInterstitialOffers;
    if (Instance) return Instance->ShowLicenceInterstitial(onClosed);
    if (onClosed) onClosed();
    return false;
}
