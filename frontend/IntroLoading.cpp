/*
 * Start launches one coroutine, Opening, which walks through the stages in order and ends by
 * loading the menu scene. Each wait gives the frame back and tests its condition again on the next
 * one. The advertising wait has a deadline, while the waits for the game manager and for analytics
 * last until those exist. CheckDailyReward runs as a nested coroutine and answers through a
 * reference, with RewardDue judging the reply. RewardDue and LoadingText are static and work on
 * their arguments alone.
 */
#include "frontend/IntroLoading.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpForm.h"
#include "engine/platform/Device.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "race/GameManager.h"
#include "services/Analytics.h"
#include "services/AnalyticsSettings.h"
#include "services/GameAds.h"

void IntroLoading::Start() { StartCoroutine(Opening()); }

void IntroLoading::SetLabel(const std::string& text) {
    labelText_ = text;
    if (TextLabel* l = label.get()) l->setText(text);
}

bool IntroLoading::RewardDue(const std::string& body, int claimedDay, int64_t lastClaimTime, size_t rewardCount) {
    if (body.empty()) return false;
    if (body == "NOT_CLAIMED") return claimedDay == 0 && lastClaimTime == 0;
    // Exceptions are switched off for the parse: malformed text gives a discarded value, which the
    // next test turns into "no reward".
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) return false;
    auto d = reply.find("d");
    // A day count that is not a whole number is no claim the server could have meant.
    if (d == reply.end() || !d->is_number_integer()) return false;
    const int64_t day = d->get<int64_t>();
    // The day must index an existing reward and match the local count. With 7 rewards and
    // claimedDay 3, a reply of 3 is due, while 4 or 7 is not. The sign is tested before the cast
    // to unsigned.
    return day >= 0 && static_cast<uint64_t>(day) < rewardCount && day == claimedDay;
}

// `due` refers to a local of Opening, which stays alive because Opening awaits this routine. Each
// early exit leaves it untouched, so the caller must start it as false.
Routine IntroLoading::CheckDailyReward(bool& due) {
    GameManager* gm = GameManager::Instance;
    // The cheap local tests come first, so no request is made without rewards or before the
    // waiting time has passed since the last claim.
    if (!gm || !gm->HasDailyRewards() || !Custom::IsPassTime(gm->dailyRewardsLastClaimTime, kDailyRewardWait)) co_return;
    if (HttpClient::BaseUrl().empty()) co_return;  // no game server: nothing to ask
    const std::string url = HttpClient::Url(kDailyRewardsPath);
    // The form carries the device id: it goes out encrypted, or in the clear only to this machine.
    if (!AnalyticsSettings::IsAllowedUrl(url)) {
        Log::Warning("daily rewards: the game server is neither https nor on this machine; not asked");
        co_return;
    }
    HttpForm form;
    form.AddField("d", Device::deviceUniqueIdentifier());
    form.AddField("v", gm->appVersion());
    form.AddField("bundle", gm->bundle());
    std::shared_ptr<HttpRequest> request = HttpClient::Main().PostForm(url, form);
    co_await request;
    // The manager may have gone while the reply was on its way.
    gm = GameManager::Instance;
    // A failed request counts as no reward, and the opening goes on.
    if (gm && request->ok())
        due = RewardDue(request->body(), gm->dailyRewardsClaimedDay, gm->dailyRewardsLastClaimTime,
                        gm->DailyRewards().size());
}

Routine IntroLoading::Opening() {
    Custom::ChangeFrameRate(60);
    stage_ = Stage::WaitingForManager;
    while (!GameManager::Instance || !GameManager::Instance->Ready()) co_await NextFrame{};

    stage_ = Stage::StartingAds;
    if (GameAds* ads = GameAds::Instance) ads->Initialize();
    SetLabel(kLoadingText);
    co_await NextFrame{};
    // An advertising start-up that never answers must not hold the player at the door.
    const float adsDeadline = Time::unscaledTime() + kAdsStartWait;
    // The instance is read again each frame, so the wait also ends if the advertising object
    // disappears. Unscaled time keeps the deadline independent of the game's time scale.
    while (GameAds::Instance && GameAds::Instance->isInitializing && Time::unscaledTime() < adsDeadline)
        co_await NextFrame{};

    stage_ = Stage::WaitingForAnalytics;
    while (!Analytics::Instance) co_await NextFrame{};
    Analytics::Instance->EkranGoruntuledi("INTRO");

    stage_ = Stage::DailyReward;
    bool dailyRewardsExists = false;
    co_await CheckDailyReward(dailyRewardsExists);
    if (dailyRewardsExists) {
        // The window is optional: without one the due reward is only logged and the menu still
        // loads. With one, the opening waits until it is inactive or the reference is empty.
        if (GameObject* window = dailyRewardsUI.get()) {
            stage_ = Stage::RewardWindow;
            window->SetActive(true);
            while (dailyRewardsUI && dailyRewardsUI->activeInHierarchy()) co_await NextFrame{};
        } else {
            Log::Info("daily rewards: a reward is due; this opening has no window to show it");
        }
    }

    stage_ = Stage::LoadingMenu;
    auto op = SceneManager::LoadSceneAsync(1);
    if (!op) co_return;
    op->allowSceneActivation = true;
    // Lives across the frames of the load, so that LoadingText can hold the highest percentage so
    // far.
    int oran = 0;
    while (!op->isDone()) {
        SetLabel(LoadingText(op->progress(), oran));
        co_await NextFrame{};
    }
}

std::string IntroLoading::LoadingText(float progress, int& oran) {
    // Progress 0.421 gives 42.1, rounded up to 43. If a later frame reports 0.40, `oran` stays at
    // 43 and the label does not step back.
    const int current = static_cast<int>(std::ceil(std::clamp(progress, 0.0f, 1.0f) * 100.0f));
    oran = std::max(oran, current);
    // Above 0.85 the fixed text replaces the percentage, though `oran` has still been raised.
    return progress > 0.85f ? std::string(kPleaseWaitText) : kLoadingText + Custom::ToPrecent(oran);
}

void IntroLoading::OnApplicationQuit() {
    // The player may quit while the opening is still waiting for analytics, hence the check.
    if (Analytics* a = Analytics::Instance) a->OyundanCikti("INTRO", "KAPATTI");
}
