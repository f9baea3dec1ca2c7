/*
 * Runs the level from frame to frame: state changes, clocks, the drift chain, ranking, pause and
 * road signs. Update advances the player and then the current mode, while FixedUpdate steps the
 * player, the ghost or opponents, and the drift chain. ChangeLevelState applies the effects of a
 * new state, stores it and then tells the subscribers. The drift chain lives across steps in
 * isDrifting, driftStarted, driftStartCounter and lastDriftTime. Signs pass through a queue:
 * OnSignTriggered adds pictures, and the ShowSigns coroutine takes them out in batches.
 */
#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "engine/ui/AlphaAnimation.h"
#include "engine/ui/PositionAnimation.h"
#include "foundation/AudioController.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/Vehicle.h"
#include "race/DriftPanelUI.h"
#include "race/GameManager.h"
#include "race/HUDText.h"
#include "race/LevelManager.h"
#include "race/SignTrigger.h"
#include "services/GameAds.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ObjectRecorder.h"
#include "vehicles/replay/ObjectReplayer.h"

namespace {
void StopDriftSound() {
    if (AudioController::Instance) AudioController::Instance->Drifting(false);
}

// Frames a pause waits before it freezes the clock (the pause window draws first).
constexpr int kFreezeFrames = 3;

// Freezes the clock once the pause of generation `generation` has lasted kFreezeFrames frames;
// a resume in the meantime (a newer generation) or a time scale changed by someone else cancels it.
Routine DeferredFreeze(const LevelManager* manager, int generation) {
    co_await WaitFrames{kFreezeFrames};
    // Counting from 0, a pause, a resume and a second pause within three frames give generations
    // 1, 2 and 3. The first coroutine wakes to 3 instead of 1 and quits, so only the latest pause
    // freezes the clock.
    if (manager->pauseGeneration != generation || Time::timeScale() != 1.0f) co_return;
    Custom::ChangeFrameRate(30);
    Time::setTimeScale(0);
}

// Durations in seconds; kSignSlideX below is a local x offset, negative to move the picture left.
constexpr float kSignFadeIn = 0.2f, kSignHold = 1.0f, kSignSlide = 0.3f, kSignFadeOut = 1.0f;
constexpr float kSignSlideX = -165.0f;
}  // namespace

// The cases test levelState while it still holds the old state, so entry effects are not repeated
// when a state is set again. ModeStarted and ModeGameOver run before the assignment at the end,
// which would overwrite a state set inside them. Subscribers hear of a repeated state too, except
// Timeout, which returns early.
void LevelManager::ChangeLevelState(LevelState state) {
    const bool demo = Player && Player->demo;
    switch (state) {
    case LevelState::Initialize:
        IngamePanelActive(false);
        isDrifting = false;
        if (Player) Player->Clear();
        Custom::ChangeFrameRate(demo ? 30 : 60);
        GameAds::HideBanner();
        break;
    case LevelState::Started:
        Custom::ChangeFrameRate(demo ? 30 : 60);
        if (levelState != LevelState::Started) {
            arenaRewardedCagrildi = false;
            ModeStarted();
            try {
                GameAds::RequestInterstitial(true);
            } catch (const std::exception& e) {
                Log::Warning(std::string("interstitial request: ") + e.what());
            }
            GameAds::HideBanner();
        }
        break;
    case LevelState::Timeout:
        if (levelState == LevelState::Timeout) return;
        if (Player) Player->LockInputs(false);
        break;
    case LevelState::GameOver:
        Custom::ChangeFrameRate(30);
        if (levelState != LevelState::GameOver) {
            ModeGameOver();
            if (CurrentGameMode() == ModeClass::Arena) {
                Ref<LevelManager> self(this);
                GameAds::RequestRewarded(GameAds::RewardedSlot::GameOver, [self](bool ready) {
                    if (self) self->OnRewardedLoadFinish(ready);
                });
            }
        }
        break;
    case LevelState::Ready:
    case LevelState::Aborted:
        break;
    }
    levelState = state;
    Delegates::OnLevelStateChanged.Raise(state);
}

// Failures 1 and 2 clear rewardedCekildi, and because adTimer is not reset, Update can ask again
// without another five seconds of waiting. The third leaves the flag set, which stops the requests
// from Update.
void LevelManager::OnRewardedLoadFinish(bool ready) {
    if (!ready) {
        ++denendi;
        if (denendi < 3) {
            rewardedCekildi = false;  // asked again next frame
        } else {
            denendi = 0;  // three failures: no more requests in this race
        }
    }
    Log::Info(std::string("rewarded cekildi mi? ") + (ready ? "True" : "False"));
}

void LevelManager::Update() {
    const ModeClass mode = CurrentGameMode();
    if (mode != ModeClass::Arena && mode != ModeClass::LicenseMode && !rewardedCekildi) {
        adTimer += Time::deltaTime();
        if (adTimer > 5) {
            // Set before the request: the following frames do not ask again, and a failure
            // reported from within the call can still clear the flag.
            rewardedCekildi = true;
            Ref<LevelManager> self(this);
            GameAds::RequestRewarded(GameAds::RewardedSlot::GameOver, [self](bool ready) {
                if (self) self->OnRewardedLoadFinish(ready);
            });
        }
    }
    GameAds::HideBanner();
    if (Player) Player->_Update();
    if (Data && Car()) Data->distance = Car()->ProgressDistance();
    switch (mode) {
    case ModeClass::Arena: ArenaUpdate(); break;
    case ModeClass::LicenseMode: LicenseUpdate(); break;
    case ModeClass::Career: CareerUpdate(); break;
    case ModeClass::Training: TrainingUpdate(); break;
    default: break;
    }
}

void LevelManager::CareerUpdate() {
    if (levelState != LevelState::Started) return;
    const bool demo = Player && Player->demo;
    if (Mission() == MissionType::Classic && !demo) Ranking();
    // The state is read again after Ranking, which calls into the racers: should that end the
    // race, the clocks stop in this same frame.
    if (levelState != LevelState::Started || demo || !Data) return;
    const float dt = Time::deltaTime();
    Data->lapTimer += dt;
    // The countdown stops at the first value that is not above zero, so it can end slightly
    // negative: 0.01 less a step of 0.02 leaves -0.01.
    if (Data->countDownTimer > 0) Data->countDownTimer -= dt;
}

void LevelManager::TrainingUpdate() {
    if (levelState != LevelState::Started || !Data || !Player) return;
    if (!Player->demo) Data->_Update(Time::deltaTime());
    // A run already slower than the bronze time leaves no replay.
    ObjectRecorder* recorder = Player->recorder.get();
    // The limit is Data->targetScore: at 90, a lap clock of 90.0 keeps recording and 90.1 drops
    // the run.
    if (recorder && recorder->isRecording && Data->targetScore < Data->lapTimer) {
        recorder->StopAndClear();
        if (ObjectReplayer* replayer = Player->replayer.get()) replayer->setEnabled(false);
        if (GameManager::Instance) GameManager::Instance->setCurrentReplayData(ReplayData());
    }
}

void LevelManager::FixedUpdate() {
    if (Player) Player->_FixedUpdate();
    if (CurrentGameMode() == ModeClass::LicenseMode) {
        LicenseFixedUpdate();
    } else {
        for (auto& ai : ais)
            if (ai) ai->_FixedUpdate();
    }
    if (IsPlayingState()) {
        DriftChainStep(Time::time(), Time::deltaTime());
    } else if (isDrifting) {
        // Play stopped in mid-drift. The flag is cleared first, so the chain is closed once and
        // not again on each later step.
        isDrifting = false;
        DriftEnded();
    }
}

// driftStarted marks an open chain, isDrifting a drift in the current step. A failure is handled
// before anything else. The chain opens when the summed drift time reaches startDriftDuration: at
// 0.5 with steps of 0.25, the second drifting step opens it. It closes when more than
// endDriftDuration has passed since the last drift: with a value of 1 and a last drift at 10, it
// is open at 11 and closes on the next step without a drift.
void LevelManager::DriftChainStep(float now, float dt) {
    const bool drifting = IsDrifting();
    if (isDrifting && driftFailed()) {
        DriftFailed();
        return;
    }
    if (!drifting) {
        if (driftStarted) {
            isDrifting = false;
            StopDriftSound();
            // Short straights keep the chain; a longer one closes it.
            if (lastDriftTime + endDriftDuration < now) DriftEnded();
        }
        if (!isDrifting) return;
    } else if (driftStarted) {
        lastDriftTime = now;
        isDrifting = true;
    } else {
        // Short drifts add up until the chain starts; the counter is kept between them.
        driftStartCounter += dt;
        if (driftStartCounter < startDriftDuration) {
            StopDriftSound();
            driftStarted = false;
            isDrifting = false;
            return;
        }
        driftStarted = true;
        isDrifting = true;
        driftStartCounter = 0;
    }
    Drifting();
}

namespace {
// The drift chain counts only the player's own driving.
bool DriftCounts(const LevelManager& lm) {
    // Demonstrations and licence runs fail this test, so Drifting, DriftEnded and DriftFailed
    // return before they score or touch the drift panel.
    return lm.Player && lm.Player->go && !lm.Player->demo && lm.CurrentGameMode() != ModeClass::LicenseMode;
}
}  // namespace

void LevelManager::Drifting() {
    if (!DriftCounts(*this) || !Data) return;
    // A fixed amount per step, not scaled by time: 50 steps with a driftPoint of 2 add 100, so a
    // different physics step rate would change the scores.
    if (const Vehicle* v = VehicleData()) Data->drift += v->currentSpec.technicSpec.driftPoint;
    if (driftUI) driftUI->SetDriftPoint(Data->drift);
}

void LevelManager::DriftEnded() {
    if (!DriftCounts(*this)) return;
    // A chain that ends on a failed drift goes to DriftFailed, so it is not closed as a success.
    if (driftFailed()) {
        DriftFailed();
        return;
    }
    StopDriftSound();
    driftStarted = false;
    driftStartCounter = 0;
    if (Data) {
        // The prize is checked before Data->DriftEnded closes the chain, so it sees the points as
        // Drifting left them. The HUD reads totalDrift after both.
        Data->CheckDriftPrize();
        Data->DriftEnded(false);
        if (Huds) Huds->SetTotalDrift(Data->totalDrift);
    }
    if (driftUI) driftUI->DriftEnded();
}

void LevelManager::DriftFailed() {
    if (!DriftCounts(*this)) return;
    StopDriftSound();
    driftStarted = false;
    // From -1 the counter has to climb 1 further: with startDriftDuration at 0.5, the next chain
    // needs 1.5 of drifting instead of 0.5.
    driftStartCounter = -1;  // the next chain needs a longer drift to start
    isDrifting = false;
    if (driftUI) driftUI->DriftFailed();
    if (Data) Data->DriftEnded(true);
}

void LevelManager::Ranking() {
    if (racers.empty()) return;
    // The sort is stable, so racers level on distance keep their order and do not swap ranks from
    // frame to frame. A at 120, B at 300 and C at 300 give B rank 1, C rank 2 and A rank 3.
    std::stable_sort(racers.begin(), racers.end(),
                     [](const IRacer* a, const IRacer* b) { return a->ProgressDistance() > b->ProgressDistance(); });
    for (size_t i = 0; i < racers.size(); ++i) racers[i]->SetRank(static_cast<int>(i) + 1);
    if (Data && Car()) Data->rank = Car()->Rank;
}

void LevelManager::OnPaused(bool pause) {
    if (VehicleController* car = Car()) car->Pause(pause, false);
    ++pauseGeneration;
    if (pause) {
        OnGamePaused(true);
        Timing::RunCoroutine(DeferredFreeze(this, pauseGeneration), this);
    } else {
        // The clock runs again before the resume is passed on, so what responds to it does not
        // start on a frozen clock.
        Time::setTimeScale(1);
        Custom::ChangeFrameRate(60);
        OnGamePaused(false);
        // The pause stopped every sound; the music comes back with the race (it fades in).
        if (AudioController* audio = AudioController::Instance) audio->SoundTrack(true);
    }
}

void LevelManager::CacheSigns() {
    GameObject* root = GameObject::FindWithTag("Signs");
    if (!root) return;
    const ModeClass mode = CurrentGameMode();
    if (mode != ModeClass::Training && mode != ModeClass::Career) {
        root->SetActive(false);
        return;
    }
    signs.clear();
    for (SignTrigger* s : root->GetComponentsInChildren<SignTrigger>(true)) signs.emplace_back(s);
    // ind is the sign's own slot in signs, the list OnSignTriggered indexes. All start disabled
    // except the first, and OnSignTriggered enables others during the run.
    for (size_t i = 0; i < signs.size(); ++i) {
        signs[i]->ind = static_cast<int>(i);
        signs[i]->setEnabled(false);
    }
    if (!signs.empty()) signs.front()->setEnabled(true);
}

void LevelManager::OnSignTriggered(SignType sign, int currentInd) {
    const ModeClass mode = CurrentGameMode();
    if (mode != ModeClass::Training && mode != ModeClass::Career) return;
    // An index outside the list, or one whose sign is gone, enables nothing, but the picture is
    // still queued below.
    if (currentInd >= 0 && currentInd < static_cast<int>(signs.size()) && signs[static_cast<size_t>(currentInd)]) {
        currentSign = signs[static_cast<size_t>(currentInd)];
        currentSign->setEnabled(true);
    }
    Ref<GameObject> picture;
    switch (sign) {
    case SignType::EasyLeft: picture = easyLeft; break;
    case SignType::MediumLeft: picture = mediumLeft; break;
    case SignType::HardLeft: picture = hardLeft; break;
    case SignType::EasyRight: picture = easyRight; break;
    case SignType::MediumRight: picture = mediumRight; break;
    case SignType::HardRight: picture = hardRight; break;
    // No picture is queued for these two, though the sign at currentInd has been enabled by now.
    case SignType::Jump:
    case SignType::Caution: return;
    }
    activeSignList.push_back(picture);
}

Routine LevelManager::ShowSigns() {
    // An empty list ends the coroutine for good, so it has to be started after CacheSigns has
    // filled signs.
    if (signs.empty()) co_return;
    for (;;) {
        std::vector<Ref<GameObject>> batch;
        // Takes the whole queue at once: signs triggered while this batch is shown wait for the
        // next. Since the swap comes before the state test, signs queued while the level is not
        // playing are dropped.
        batch.swap(activeSignList);
        if (!IsPlayingState() || batch.empty()) {
            co_await NextFrame{};
            continue;
        }
        for (size_t i = 0; i < batch.size(); ++i) {
            GameObject* pic = batch[i].get();
            if (!pic) continue;
            // An earlier slide may have left this picture at kSignSlideX, so it returns to the
            // centre before it fades in.
            pic->transform()->setLocalPosition(Vector3::zero());
            AlphaAnimation::Begin(pic, kSignFadeIn, 1.0f);
            co_await WaitForSeconds{kSignFadeIn + kSignHold};
            // Fetched again because the object may have been destroyed during the 1.2 second wait.
            pic = batch[i].get();
            if (!pic) continue;
            // With two signs, the first slides to -165 and fades out from 1.2 seconds on while the
            // second fades in at the centre. The last of a batch fades out in place.
            if (i + 1 < batch.size()) PositionAnimation::Begin(pic, kSignSlide, Vector3(kSignSlideX, 0, 0));
            AlphaAnimation::Begin(pic, kSignFadeOut, 0.0f);
        }
        co_await NextFrame{};
    }
}
