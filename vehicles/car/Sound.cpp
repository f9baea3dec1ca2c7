/*
 * Copies the car's engine, input and drift state into its mixer on each update, and passes volume,
 * pause and crash requests on as they come. Initialize looks the mixer up and records the outcome
 * in Inited, which SetEnabled and CanPlay depend on, so it has to run before the module can be
 * enabled. Volume, positional-sound and pause requests need only the mixer and also reach it while
 * the module is disabled.
 */
#include "vehicles/car/Sound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/physics/Collision.h"
#include "foundation/Layers.h"
#include "race/GameManager.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/sound/Purrmix_mobile.h"

namespace CarModules {

namespace {
// Squared relative speed of a hit that sounds like a crash: 7 m/s.
constexpr float kCrashSqrSpeed = 49.0f;
// The engine in the driver's view is this much louder than outside.
constexpr float kDriverViewGain = 1.2f;
// Below this share of top speed the tyres do not squeal.
constexpr float kSkidSpeedFactor = 0.1f;

// With no game manager the volume is full, while sound effects count as switched off.
float OptionsVolume() { return GameManager::Instance ? GameManager::Instance->options.volume : 1.0f; }
bool OptionsSoundFx() { return GameManager::Instance && GameManager::Instance->options.soundFx; }
}  // namespace

bool Sound::CanPlay() const {
    const Purrmix_mobile* mixer = res.get();
    return Inited && car && mixer && !paused && mixer->Ready;
}

void Sound::Initialize(VehicleController* car_) {
    CarModule::Initialize(car_);
    if (car) res = car->GetComponentInChildren<Purrmix_mobile>(true);
    Purrmix_mobile* mixer = res.get();
    Inited = mixer != nullptr;
    if (!mixer) {
        SetEnabled(false);
        return;
    }
    mixer->SetVolume(OptionsVolume());
    mixer->engineCurrentRPM = car->engine.minRPM;
    mixer->maxRPMLimit = car->engine.maxRPM;
    mixer->ResetDoppler(0);
    mixer->Ready = true;
    mixer->SetActive(OptionsSoundFx());
}

void Sound::Update(float deltaTime) {
    // A disabled, paused or unready module is put back to idle on each call, so no throttle or
    // high rpm lingers in the mixer.
    if (!Enabled || !CanPlay()) {
        Clear();
        return;
    }
    Purrmix_mobile& mixer = *res.get();
    const Engine& engine = car->engine;
    const Inputs& inputs = car->inputs;
    mixer.gasPedalPressing = inputs.GasPressed;
    // Eases the throttle towards the pedal instead of switching it. A 0.02 s frame closes 16 % of
    // the gap (0.02 x 8); from 0.125 s on, the factor is capped at 1 and the value lands on its
    // target.
    mixer.gasPedalValue = Math::Lerp(mixer.gasPedalValue, inputs.GasPressed ? 1.0f : 0.0f, Math::Clamp01(deltaTime * 8.0f));
    // In the air the wheels spin free: only the top of the range holds.
    mixer.engineCurrentRPM = engine.GroundedWheels > 1 ? Math::Clamp(engine.RPM, engine.minRPM, engine.maxRPM)
                                                       : Math::Min(engine.RPM, engine.maxRPM);
    mixer.isReversing = inputs.IsReversing;
    mixer.SetSkidAmount(car->SpeedFactor() < kSkidSpeedFactor ? 0.0f : car->drift.GetCurrentSkidOn(driftSoundIntensity));
    mixer.isShifting = engine.IsShifting;
}

void Sound::Clear() {
    Purrmix_mobile* mixer = res.get();
    if (!mixer || !car) return;
    mixer->engineCurrentRPM = car->engine.minRPM;
    mixer->gasPedalPressing = false;
    mixer->gasPedalValue = 0;
    mixer->isShifting = false;
}

void Sound::SetActive(bool active) {
    if (Purrmix_mobile* mixer = res.get()) mixer->SetActive(active);
}

void Sound::SetDoppler(float doppler) {
    if (Purrmix_mobile* mixer = res.get()) mixer->ResetDoppler(doppler);
}

void Sound::SetVolume(bool isOutCamera) {
    if (Purrmix_mobile* mixer = res.get()) mixer->SetVolume((isOutCamera ? 1.0f : kDriverViewGain) * OptionsVolume());
}

void Sound::ChangeVolume(float vol) {
    if (Purrmix_mobile* mixer = res.get()) mixer->SetVolume(vol);
}

void Sound::Pause(bool setPaused) {
    if (Purrmix_mobile* mixer = res.get()) mixer->Pause(setPaused);
    // Stored even without a mixer. While it is true, CanPlay fails and Update holds the mixer at
    // idle.
    paused = setPaused;
}

void Sound::CollisionEnter(const Collision& collision) {
    if (!Enabled || !Inited) return;
    const GameObject* other = collision.gameObject();
    // A negative off-road layer index matches no object, so no hit counts as a crash then.
    if (!other || Layers::offroad < 0 || other->layer() != Layers::offroad) return;
    // Squares are compared, which saves a root: 7 m/s gives exactly 49 and stays silent, 8 m/s
    // gives 64 and plays.
    if (collision.relativeVelocity.sqrMagnitude() <= kCrashSqrSpeed) return;
    if (Purrmix_mobile* mixer = res.get()) mixer->PlayCrash();
}

}  // namespace CarModules
