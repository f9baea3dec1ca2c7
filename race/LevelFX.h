#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

/// The track's effects object: keeps one pooled crash particle that the cars' scraping effect
/// moves to the contact point.
class LevelFX : public Behaviour {
public:
    static inline LevelFX* Instance = nullptr;

    std::string metalCrashParticle;  // template name of the crash particle
    Ref<GameObject> metalParticlePool;
    Ref<Transform> Self;

    /// The pooled particle's transform (null until pooled, one frame after the first frame).
    Transform* GetPooledParticle() const { return Self.get(); }

protected:
    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    Routine PoolParticle();
};
