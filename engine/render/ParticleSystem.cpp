/*
 * Simulates particles on the CPU and keeps a list of the existing systems. Update() hands the
 * frame time to Simulate(), which ages and moves live particles and then, while playing, spawns
 * new ones through SpawnOne(). Emit() calls SpawnOne() directly, so it also works on a stopped
 * system. Particles are stored in the chosen simulation space, and readers go through
 * WorldPosition() to get world coordinates.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {
uint32_t g_nextSeed = 0x9E3779B9u;
}

std::vector<ParticleSystem*>& ParticleSystem::registry() {
    static std::vector<ParticleSystem*> list;
    return list;
}

ParticleSystem::ParticleSystem() : material(std::make_shared<Material>(std::string(Shader::Particle))) {
    // Seeds follow construction order, so building the systems in the same order repeats the same
    // picks. Setting the low bit keeps the state non-zero; Next01() would return 0 forever from a
    // zero state.
    g_nextSeed = g_nextSeed * 1664525u + 1013904223u;
    rng_ = g_nextSeed | 1u;
    registry().push_back(this);
}

ParticleSystem::~ParticleSystem() { std::erase(registry(), this); }

float ParticleSystem::Next01() {
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result covers 0 up to just below 1 and never
    // rounds up to 1.
    return static_cast<float>(rng_ >> 8) / 16777216.0f;
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

void ParticleSystem::Play() {
    // A paused system still has playing_ set, so resuming keeps its cycle time and emission
    // remainder; only a start from stopped resets them.
    if (!playing_) {
        time_ = 0.0f;
        emitAccumulator_ = 0.0f;
    }
    playing_ = true;
    paused_ = false;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    paused_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne() {
    // At the cap the spawn is dropped, not queued for later.
    if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
    Vector3 pos{}, dir{0, 0, 1};
    if (shape.enabled) {
        switch (shape.shapeType) {
            case ParticleShape::Cone: {
                // The square root spreads points evenly over the disc: a pick of 0.25 gives r =
                // 0.5, and the inner half of the radius holds a quarter of the area. Without it
                // they would crowd the centre.
                float a = Next01() * Math::PI * 2.0f, r = Math::Sqrt(Next01());
                // The tangent grows without limit towards 90 degrees, hence the clamp. Particles
                // at the rim leave at the full angle and those at the centre go straight along +z.
                float spread = Math::Tan(Math::Clamp(shape.angle, 0.0f, 89.0f) * Math::Deg2Rad);
                Vector3 radial{Math::Cos(a) * r, Math::Sin(a) * r, 0};
                pos = radial * shape.radius;
                dir = (Vector3{0, 0, 1} + radial * spread).normalized();
                break;
            }
            case ParticleShape::Sphere: {
                Vector3 d{Next01() * 2 - 1, Next01() * 2 - 1, Next01() * 2 - 1};
                // A vector this close to zero has no usable direction, so up is taken instead.
                dir = d.sqrMagnitude() > 1e-6f ? d.normalized() : Vector3{0, 1, 0};
                pos = dir * (shape.radius * Next01());
                break;
            }
            case ParticleShape::Box:
                pos = {(Next01() - 0.5f) * shape.boxSize.x, (Next01() - 0.5f) * shape.boxSize.y,
                       (Next01() - 0.5f) * shape.boxSize.z};
                break;
        }
    }
    Particle p;
    float speed = main.startSpeed.Evaluate(Next01());
    p.velocity = dir * speed;
    p.position = pos;
    // World particles are converted once, at birth, and then no longer follow the object. Velocity
    // is only rotated, so the object's scale does not change its speed.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World && transform()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->rotation() * p.velocity;
    }
    p.color = main.startColor.Evaluate(Next01());
    p.size = main.startSize.Evaluate(Next01());
    // The floor keeps lifetime above zero, so it can serve as a divisor for an age fraction.
    p.lifetime = std::max(0.001f, main.startLifetime.Evaluate(Next01()));
    p.remainingLifetime = p.lifetime;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (paused_ || dt <= 0.0f) return;
    // Age and move the live particles first so new ones start at their spawn point.
    Vector3 accel{0, -9.81f * main.gravityModifier, 0};
    // Gravity is given in world space and must be turned into local space to keep pulling down on
    // a tilted object. The force below is already in simulation space, so it is added afterwards.
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local && transform())
        accel = transform()->InverseTransformDirection(accel);
    if (forceOverLifetime.enabled) accel += Vector3{forceOverLifetime.x, forceOverLifetime.y, forceOverLifetime.z};
    for (Particle& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += accel * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });

    // Returning only here lets live particles finish their lives after Stop().
    if (!playing_) return;
    float t0 = time_;
    time_ += dt;
    float emitTime = dt;
    if (!main.loop && time_ >= main.duration) {
        // The last step emits only for the part inside the duration: with duration 5, t0 = 4.9 and
        // dt = 0.25 that is 0.1 s. t0 is needed because time_ has already moved on.
        emitTime = std::max(0.0f, main.duration - t0);
        playing_ = false;
    } else if (main.loop && main.duration > 0.0f) {
        time_ = Math::Repeat(time_, main.duration);
    }
    if (!emission.enabled) return;
    float rate = std::max(0.0f, emission.rateOverTime.Evaluate(Next01()));
    // The fraction is carried over so low rates still emit: 10 per second at dt = 0.0625 adds
    // 0.625 a step, giving no particle first, then one with 0.25 left.
    emitAccumulator_ += rate * emitTime;
    int n = static_cast<int>(emitAccumulator_);
    emitAccumulator_ -= static_cast<float>(n);
    for (int i = 0; i < n; ++i) SpawnOne();
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::Local && transform())
        return transform()->TransformPoint(p.position);
    return p.position;
}

Bounds ParticleSystem::bounds() const {
    Bounds b;
    bool first = true;
    float maxSize = 0.0f;
    for (const Particle& p : particles_) {
        Vector3 w = WorldPosition(p);
        if (first) {
            b = Bounds(w, Vector3::zero());
            first = false;
        } else {
            b.Encapsulate(w);
        }
        maxSize = std::max(maxSize, p.size);
    }
    // If first is still set there are no particles, and the box is a point at the object.
    if (first && transform()) b = Bounds(transform()->position(), Vector3::zero());
    // Positions are billboard centres, so the box grows by half the largest size on each side.
    b.extents += Vector3::one() * (maxSize * 0.5f);
    return b;
}
