#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "foundation/AudioController.h"
#include "race/GameManager.h"
#include "race/HUDText.h"
#include "race/LevelManager.h"
#include "services/GameAds.h"
#include "vehicles/car/VehicleController.h"

// The arena: one checkpoint at a time that adds time to a countdown and moves on, the roll-out
// after the countdown runs out, and the continue offered for a video or for money.

namespace {
constexpr float kAlertTime = 6;            // s left from which the time alert plays
constexpr float kStoppedSpeed = 1;         // m/s below which a timed-out car has rolled out
constexpr float kSecondsPerMetre = 0.06f;  // time bonus per metre to the next checkpoint
constexpr float kFallbackDistance = 200;   // m assumed when no position is far enough
constexpr float kBehindAngle = 120;        // degrees off the car's heading: the checkpoint is behind
constexpr float kBehindBonus = 3;          // s more for a checkpoint behind the car
constexpr float kMinFactor = 0.25f;        // the multiplier no longer shrinks at or below this
constexpr float kMinContinueTime = 10;     // s

GameManager* Game() { return GameManager::Instance; }

// The multiplier after the n-th checkpoint (n already counted).
float NextFactor(float carpan, int n) {
    if (carpan <= kMinFactor || n < 2) return carpan;
    if (n % 15 == 0) return carpan * 0.9f;
    if (n % 10 == 0) return carpan * 0.85f;
    if (n % 5 == 0) return carpan * 0.75f;
    return carpan;
}

struct Candidate {
    int index;
    float distance;  // m from the car
};
}  // namespace

void LevelManager::SpawnCheckpoint() {
    if (timeUp()) return;
    if (!checkpointObj) {
        Log::Info("Checkpoint eklenmemiş.");
        return;
    }
    checkpointArmed = true;
    checkpointPlacedFrame = Time::frameCount();
    if (firstCheckpointSpawn) {
        if (checkpointFirstPos) {
            lastCheckpont = checkpointFirstPos;
            checkpointObj->SetPositionAndRotation(checkpointFirstPos->position(), checkpointFirstPos->rotation());
        }
        checkpointObj->gameObject()->SetActive(true);
        firstCheckpointSpawn = false;
        return;
    }
    if (arenaCheckpointSpawns.empty()) {
        // The content loader refuses an arena track without positions; the checkpoint stays.
        Log::Error("arena: the scene has no checkpoint positions");
        return;
    }

    const int n = Data ? Data->totalCheckpoints : 0;
    carpan = NextFactor(carpan, n);

    const Transform* car = CarTransform();
    const Vector3 carPos = car ? car->position() : checkpointObj->position();
    std::vector<Candidate> candidates;
    for (size_t i = 0; i < arenaCheckpointSpawns.size(); ++i) {
        const Transform* t = arenaCheckpointSpawns[i].get();
        if (!t || t == lastCheckpont.get()) continue;
        const float sqr = (t->position() - carPos).sqrMagnitude();
        if (sqr > minMesafe) candidates.push_back({static_cast<int>(i), std::sqrt(sqr)});
    }
    if (candidates.empty()) {
        Log::Info("checkpoint icin yer bulunamadi");
        candidates.push_back({0, kFallbackDistance});
    }
    const Candidate chosen = candidates[Random::Range(0, static_cast<int>(candidates.size()))];
    Transform* target = arenaCheckpointSpawns[chosen.index].get();
    if (!target) return;
    ind = chosen.index;
    lastCheckpont = target;

    float bonus = std::max(chosen.distance * kSecondsPerMetre * carpan, static_cast<float>(Random::Range(5, 8)));
    if (car && Vector3::Angle(car->forward(), target->position() - carPos) > kBehindAngle) bonus += kBehindBonus;
    if (Data) Data->countDownTimer += bonus;
    checkpointObj->SetPositionAndRotation(target->position(), target->rotation());

    if (levelState == LevelState::Timeout) {
        // Reached while rolling out: the race goes on without the time-up window.
        TimeUp(false);
        ChangeLevelState(LevelState::Started);
    }
}

void LevelManager::OnCheckpointTriggered(const Collider* other) {
    if (!IsPlayingState() || !checkpointArmed || !other || !Car()) return;
    if (checkpointPlacedFrame == Time::frameCount()) return;
    if (other->gameObject()->GetComponentInParent<VehicleController>() != Car()) return;
    checkpointArmed = false;
    if (Player) Player->UnlockInputs();
    if (AudioController* audio = AudioController::Instance) {
        audio->TimeAlert(false);
        audio->Checkpoint(true);
    }
    if (Data) {
        ++Data->totalCheckpoints;
        if (Huds) Huds->UpdateCheckpoints(Data->totalCheckpoints);
    }
    SpawnCheckpoint();
}

void LevelManager::ArenaUpdate() {
    // Once the result is paid (game over, or the time-up window's give-up) the run is over; a
    // replay ends through its replayer, never through the countdown.
    if (resultEvaluated || !Data || (Player && Player->demo)) return;
    AudioController* audio = AudioController::Instance;
    if (levelState == LevelState::Started && Data->countDownTimer <= 0) {
        if (audio) audio->TimeAlert(false);
        ChangeLevelState(LevelState::Timeout);
        return;
    }
    if (levelState == LevelState::Timeout && !timeUp()) {
        if (Car() && Car()->VelocityMagnitude >= kStoppedSpeed) return;
        if (audio) audio->TimeAlert(false);
        if (!CanContinuePlaying()) {
            ChangeLevelState(LevelState::GameOver);
            return;
        }
        if (audio) {
            audio->DecreaseLevelSoundtrackVolume(true, 0.1f);
            audio->TimeUp(true);
        }
        TimeUp(true);
        return;
    }
    if (levelState == LevelState::Started && Data->countDownTimer < kAlertTime) {
        if (audio) audio->TimeAlert(true);
        if (!arenaRewardedCagrildi) {
            arenaRewardedCagrildi = true;
            try {
                GameAds::RequestRewarded(GameAds::RewardedSlot::Continue, nullptr);
            } catch (const std::exception& e) {
                Log::Warning(std::string("arena rewarded request: ") + e.what());
            }
        }
    }
    if (IsPlayingState()) {
        const float dt = Time::deltaTime();
        Data->lapTimer += dt;
        if (Data->countDownTimer > 0) Data->countDownTimer -= dt;
    }
}

bool LevelManager::CanContinuePlaying() const {
    // The same slot as the time-up window's video button: a video offered is a continue possible.
    if (GameAds::RewardedReady(GameAds::RewardedSlot::Continue)) return true;
    const PriceGroup price = CalculateContinuePrice();
    const GameManager* gm = Game();
    return gm && gm->finance.HasAmount(price.type, price.amount);
}

PriceGroup LevelManager::CalculateContinuePrice() const {
    PriceGroup price{PriceType::Money, 0};
    if (levelState != LevelState::Timeout) return price;
    const float perCheckpoint = Game() ? Game()->moneyPerCheckpoint() : 100.0f;
    const int reached = std::max(TotalCheckpoints(), 1);
    price.amount = static_cast<int>(std::floor(static_cast<float>(reached) * perCheckpoint));
    return price;
}

float LevelManager::CalculateContinueTime() const {
    const Transform* car = CarTransform();
    if (!car || !checkpointObj) return kMinContinueTime;
    return std::max(kMinContinueTime, Vector3::Distance(car->position(), checkpointObj->position()) / 10);
}

void LevelManager::PurchaseContinue() {
    const PriceGroup price = CalculateContinuePrice();
    GameManager* gm = Game();
    if (!gm || !gm->finance.HasAmount(price.type, price.amount)) {
        ChangeLevelState(LevelState::GameOver);
        return;
    }
    gm->UpdateMoney(price.amount, price.type, Operation::Sub);
    ContinueGame();
}

void LevelManager::ContinueGame() {
    if (AudioController* audio = AudioController::Instance) audio->DecreaseLevelSoundtrackVolume(false, 0.1f);
    if (Data) Data->countDownTimer += CalculateContinueTime();
    TimeUp(false);
    ChangeLevelState(LevelState::Initialize);
    ShowCounter(false);
}

void LevelManager::SwichContinueToPayable() {
    const PriceGroup price = CalculateContinuePrice();
    const GameManager* gm = Game();
    if (gm && gm->finance.HasAmount(price.type, price.amount)) ChangeTryAgainPurchaseMode();
    else ChangeLevelState(LevelState::GameOver);
}
