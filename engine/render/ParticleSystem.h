#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/render/Material.h"

/// A colour picked per particle between two colours (equal for a single colour).
struct MinMaxGradient {
    Color colorMin = Color::white();
    Color colorMax = Color::white();
    MinMaxGradient() = default;
    MinMaxGradient(Color c) : colorMin(c), colorMax(c) {}
    MinMaxGradient(Color a, Color b) : colorMin(a), colorMax(b) {}
    Color Evaluate(float t) const { return Color::Lerp(colorMin, colorMax, t); }
};

/// A value picked per particle between two constants (equal for a constant).
struct MinMaxCurve {
    float constantMin = 0.0f;
    float constantMax = 0.0f;
    MinMaxCurve() = default;
    MinMaxCurve(float v) : constantMin(v), constantMax(v) {}
    MinMaxCurve(float a, float b) : constantMin(a), constantMax(b) {}
    float Evaluate(float t) const { return constantMin + (constantMax - constantMin) * t; }
};

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleShape { Cone, Sphere, Box };

/// One live particle (world or local space as the system simulates).
struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color color;
    float size = 1.0f;
    float lifetime = 1.0f;       // total seconds
    float remainingLifetime = 0; // seconds left
};

/// CPU particles drawn as camera-facing billboards: emission per second, start colour as a
/// two-colour range, start speed, size and lifetime, gravity and force over lifetime.
/// Particles leave along the object's +z (cone shape) and simulate each Update.
class ParticleSystem final : public Behaviour {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        bool playOnAwake = true;
        MinMaxCurve startLifetime{1.0f};
        MinMaxCurve startSpeed{5.0f};
        MinMaxCurve startSize{1.0f};
        MinMaxGradient startColor;
        float gravityModifier = 0.0f;
        int maxParticles = 1000;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::World;
    };
    struct EmissionModule {
        bool enabled = true;
        /// Particles per second.
        MinMaxCurve rateOverTime{10.0f};
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleShape shapeType = ParticleShape::Cone;
        /// Cone half-angle in degrees.
        float angle = 25.0f;
        float radius = 0.1f;
        Vector3 boxSize{1, 1, 1};
    };
    struct ForceOverLifetimeModule {
        bool enabled = false;
        /// Acceleration in m/s^2 (in the simulation space).
        float x = 0, y = 0, z = 0;
    };
    struct LifetimeFadeModule {
        /// Fraction of the alpha left at the end of life (1: no fade).
        float endAlpha = 0.0f;
        /// Size multiplier at the end of life.
        float endSize = 1.0f;
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ForceOverLifetimeModule forceOverLifetime;
    LifetimeFadeModule overLifetime;
    /// Billboard material ("Rally/Particle" by default).
    MaterialPtr material;

    ParticleSystem();
    ~ParticleSystem() override;
    /// Every live particle system.
    static const std::vector<ParticleSystem*>& all() { return registry(); }

    /// Shorthands of the designer's API.
    float emissionRate() const { return emission.rateOverTime.constantMax; }
    void setEmissionRate(float r) { emission.rateOverTime = MinMaxCurve(r); }
    MinMaxGradient startColor() const { return main.startColor; }
    void setStartColor(MinMaxGradient g) { main.startColor = g; }
    float startSpeed() const { return main.startSpeed.constantMax; }
    void setStartSpeed(float s) { main.startSpeed = MinMaxCurve(s); }
    float startSize() const { return main.startSize.constantMax; }
    void setStartSize(float s) { main.startSize = MinMaxCurve(s); }
    float startLifetime() const { return main.startLifetime.constantMax; }
    void setStartLifetime(float s) { main.startLifetime = MinMaxCurve(s); }

    /// Starts (or resumes) emitting.
    void Play();
    /// Stops emitting; live particles finish their lives (clear=true removes them at once).
    void Stop(bool clear = false);
    void Pause() { paused_ = true; }
    void Clear() { particles_.clear(); }
    /// Spawns `count` particles at once.
    void Emit(int count);
    /// Advances the system by dt seconds (Update calls it with the frame time).
    void Simulate(float dt);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isPaused() const { return paused_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Live particles in world space (positions converted for local simulation).
    Vector3 WorldPosition(const Particle& p) const;
    /// World bounds of the live particles.
    Bounds bounds() const;
    /// Seed of this system's random picks (deterministic runs).
    void SetRandomSeed(uint32_t s) { rng_ = s ? s : 1u; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    static std::vector<ParticleSystem*>& registry();
    float Next01();
    void SpawnOne();

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    uint32_t rng_;
};
