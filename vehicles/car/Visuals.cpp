/*
 * Finds the car's effect objects once, at set-up, and then drives them from the car's state on
 * each update. Initialize spawns the dust from the current track's templates, stores the colours
 * and speed it starts with, and runs a first Update. Later updates scale those stored values and
 * write the result to the live particle systems, so the stored ones must be read before any update
 * runs. Brake light and exhaust depend on the module being enabled, the two dusts on the active
 * flag. Scraping stands apart and is driven by collisions.
 */
#include "vehicles/car/Visuals.h"

#include <random>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/ChildSearch.h"
#include "foundation/Easing.h"
#include "foundation/Layers.h"
#include "foundation/Track.h"
#include "race/GameManager.h"
#include "race/LevelFX.h"
#include "vehicles/car/CarParts.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/wheels/Wheel.h"

using KelLib::Utils::Easing;

namespace CarModules {

namespace {
const Track* CurrentTrack() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->currentTrack() : nullptr;
}

// The dust's size jitter draws from its own generator: a cosmetic effect never shifts the race's
// random sequence (checkpoints, opponents), so runs stay reproducible.
float DustJitter() {
    static std::minstd_rand rng(12345u);
    return std::uniform_real_distribution<float>(1.0f, 1.6f)(rng);
}

Transform* Part(VehicleController* car, const char* name) { return ChildSearch::FindDeep(car->transform(), name); }

ParticleSystem* Spawn(const std::string& templ, Transform* parent) {
    // An empty or unknown template name ends here, before anything is instantiated; the callers
    // take null as an effect to leave out.
    if (templ.empty() || !parent || !Prefab::Find(templ)) return nullptr;
    GameObject* go = Prefab::Instantiate(templ, parent);
    return go ? go->GetComponentInChildren<ParticleSystem>(true) : nullptr;
}
}  // namespace

void Visuals::Initialize(VehicleController* car_) {
    CarModule::Initialize(car_);
    if (!car) return;
    cam = GameObject::FindWithTag("MainCamera");
    _Color = Shader::PropertyToID("_Color");
    const Track* track = CurrentTrack();
    // Without a track the fog light keeps the state it already has.
    if (track)
        if (Transform* fog = Part(car, CarParts::FogLight)) fog->gameObject()->SetActive(track->fogLight);

    exhaustParticles.clear();
    if (Transform* ex = Part(car, CarParts::Exhaust))
        for (ParticleSystem* ps : ex->gameObject()->GetComponentsInChildren<ParticleSystem>(true)) exhaustParticles.emplace_back(ps);
    exhaustExists = !exhaustParticles.empty();

    if (Transform* flare = Part(car, CarParts::LensFlare))
        if (Transform* one = ChildSearch::FindDeep(flare, CarParts::BrakeLights))
            if (auto* r = one->GetComponent<MeshRenderer>()) stopMaterial = r->material();

    if (Transform* pivot = Part(car, CarParts::DustPivot)) {
        Vector3 e = pivot->localEulerAngles();
        pivot->setLocalEulerAngles({180.0f, e.y, e.z});
        ParticleSystem* dust = track ? Spawn(track->particlesBody, pivot) : nullptr;
        if (dust) {
            dustBodyParticle = dust;
            // With fewer than two colours in the track, the template's own start colours stay.
            if (track->particlesBodyColors.size() >= 2)
                dust->setStartColor(MinMaxGradient(track->particlesBodyColors[0], track->particlesBodyColors[1]));
            bodyParticleForce = 20;
            // Has to follow the colour change above: the defaults are read back from the particle
            // system, and UpdateBodyDust overwrites the live values afterwards.
            GetBodyParticleDefaults();
        }
    }
    // Tyre dust is made only where body dust exists, so a first set-up that spawns no body dust
    // has no tyre dust either.
    if (dustBodyParticle) CreateTireDustParticle();
    // One step at once, so that dust alpha, speed and emission come from the car's state and not
    // from the templates.
    Update(car->deltaTime);
}

void Visuals::GetBodyParticleDefaults() {
    ParticleSystem* dust = dustBodyParticle.get();
    if (!dust) return;
    dustBodyMinColor = dust->startColor().colorMin;
    dustBodyMaxColor = dust->startColor().colorMax;
    // The value kept here is the start speed, which UpdateBodyDust scales by the jitter and the
    // car's speed.
    defaultDustSize = dust->startSpeed();
}

void Visuals::CreateTireDustParticle() {
    tireParitcles.clear();
    tireParticlesOk = false;
    const auto& wheels = car->engine.wheels;
    // Needs exactly four wheels with indexes 2 and 3 set; otherwise tireParticlesOk stays false
    // and Update skips tyre dust.
    if (wheels.size() != 4 || !wheels[2] || !wheels[3]) return;
    const Track* track = CurrentTrack();
    if (!track) return;
    for (int i = 2; i < 4; ++i)
        if (ParticleSystem* ps = Spawn(track->particlesTire, wheels[static_cast<size_t>(i)]->transform())) {
            MinMaxGradient g = ps->startColor();
            g.colorMax = track->particlesTireColor;
            ps->setStartColor(g);
            tireParitcles.emplace_back(ps);
        }
    // Both systems must exist because UpdateTireDust pairs entry i with wheel i + 2. Had only
    // wheel 3's spawn worked, its system would be entry 0 and follow wheel 2.
    tireParticlesOk = tireParitcles.size() == 2;
    if (tireParticlesOk) defaultTireParticleRate = 40;
}

void Visuals::SetEnabled(bool enable) {
    CarModule::SetEnabled(enable);
    // Clears the glow when enabling too; UpdateStops then fades it in again if the car is braking.
    Clear();
}

void Visuals::Clear() {
    if (stopMaterial) stopMaterial->SetColor(_Color, Color::clear());
}

void Visuals::SetActive(bool active_) {
    // While this is false Update leaves both dusts alone, so they keep their last values until
    // shown again.
    active = active_;
    for (auto& ps : tireParitcles)
        if (ps) ps->gameObject()->SetActive(active);
    if (ParticleSystem* dust = dustBodyParticle.get()) dust->gameObject()->SetActive(active);
}

void Visuals::Update(float dt) {
    deltaTime = dt;
    UpdateStops();
    UpdateExhaust();
    if (active && dustBodyParticle) UpdateBodyDust();
    if (active && tireParticlesOk) UpdateTireDust(-1);
}

void Visuals::UpdateStops() {
    if (!stopMaterial) return;
    if (Inited && Enabled) {
        const Color target = car->inputs.StopLightsActive ? stopsOnColor : Color::clear();
        // Closes part of the remaining gap each frame: at 0.02 s the factor is 0.1, a tenth of the
        // way to the target. Switching the module off skips the fade.
        stopMaterial->SetColor(_Color, Color::Lerp(stopMaterial->GetColor(_Color), target, deltaTime * 5.0f));
    } else {
        stopMaterial->SetColor(_Color, Color::clear());
    }
}

void Visuals::UpdateExhaust() {
    if (!exhaustExists) return;
    const bool on = Inited && Enabled;
    for (auto& ref : exhaustParticles) {
        ParticleSystem* ps = ref.get();
        if (!ps) continue;
        // Starts a puff only if none is playing, so a long shift does not restart it each frame.
        // The end of a shift stops nothing here; only a disabled module does.
        if (on && car->engine.IsShifting && !ps->isPlaying()) ps->Play();
        else if (!on && ps->isPlaying()) ps->Stop();
    }
}

void Visuals::UpdateBodyDust() {
    ParticleSystem* dust = dustBodyParticle.get();
    if (!dust || !car) return;
    const bool grounded = car->GroundedWheels() > 0;
    const float s = car->SpeedFactor();
    // Start colours: the authored colours with an alpha that follows the speed.
    MinMaxGradient g = dust->startColor();
    // Scales the stored alpha and not the live one, which would shrink further with every update.
    // A stored 0.8 at speed factor 0.5 gives 0.4.
    g.colorMin.a = grounded ? Math::Lerp(0.0f, dustBodyMinColor.a, s) : 0.0f;
    g.colorMax.a = grounded ? Math::Lerp(0.0f, dustBodyMaxColor.a, s) : 0.0f;
    dust->setStartColor(g);
    // Force over lifetime: sideways with the yaw rate, backwards while reversing.
    auto& f = dust->forceOverLifetime;
    if (grounded) {
        const Rigidbody* rb = car->Rigid.get();
        const float yaw = rb ? rb->angularVelocity().y : 0.0f;
        const float t = deltaTime * 3.0f;
        // With a yaw rate of 2 and a force of 20 the target is 40; a 0.02 s step gives t = 0.06,
        // so x goes from 0 to 2.4.
        f.x = Math::Lerp(f.x, yaw * bodyParticleForce, t);
        f.z = Math::Lerp(f.z, car->MovingReverseDir() ? -180.0f : 0.0f, t);
    } else {
        // In the air the force drops to zero at once, with no easing.
        f.x = f.z = 0;
    }
    // Each grounded update draws a new jitter, so the start speed varies from frame to frame; in
    // the air no number is drawn.
    dust->setStartSpeed(grounded ? Easing::OutQuad(0.0f, defaultDustSize * DustJitter(), s) : 0.0f);
}

void Visuals::UpdateTireDust(float val) {
    const auto& wheels = car->engine.wheels;
    for (size_t i = 0; i < tireParitcles.size(); ++i) {
        ParticleSystem* ps = tireParitcles[i].get();
        if (!ps) continue;
        const Wheel* w = i + 2 < wheels.size() ? wheels[i + 2].get() : nullptr;
        const bool on = val == -1.0f && w && w->IsGrounded;
        ps->setEmissionRate(on ? Math::Lerp(0.0f, defaultTireParticleRate, car->SpeedFactor()) : 0.0f);
    }
}

void Visuals::Scraping(const Collision& collision) {
    LevelFX* fx = LevelFX::Instance;
    if (!fx || !car) return;
    // Compares squares: 25 means a relative speed of 5, and slower contacts are ignored without
    // starting the wait.
    if (collision.relativeVelocity.sqrMagnitude() < 25.0f) return;
    if (Time::time() < lastScrape) return;
    lastScrape = Time::time() + 0.5f;
    GameObject* other = collision.gameObject();
    if (!other || Layers::offroad < 0 || other->layer() != Layers::offroad) return;
    Transform* spark = fx->GetPooledParticle();
    if (!spark || collision.contactCount() == 0) return;
    const Transform* t = car->transform();
    // A point ahead of and below the car's origin; the contact nearest to it gets the spark.
    const Vector3 probe = t->position() + t->forward() - t->up();
    Vector3 at = collision.GetContact(0).point;
    // Also a squared distance, so contacts more than about 14.1 units from the probe are passed
    // over and the first contact's point stands.
    float best = 200.0f;
    for (const ContactPoint& c : collision.contacts) {
        const float d = (c.point - probe).sqrMagnitude();
        if (d < best) {
            best = d;
            at = c.point;
        }
    }
    spark->SetPositionAndRotation(at, Quaternion::LookRotation(collision.GetContact(0).normal, Vector3::up()));
    spark->gameObject()->SetActive(true);
}

}  // namespace CarModules
