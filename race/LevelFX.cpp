/*
 * Creates the pooled crash particle one frame after Start and keeps it inactive; if the template
 * is missing, both references stay null.
 */
#include "race/LevelFX.h"

#include "engine/core/Prefab.h"

void LevelFX::Start() { StartCoroutine(PoolParticle()); }

Routine LevelFX::PoolParticle() {
    co_await NextFrame{};
    const Prefab* templ = Prefab::Find(metalCrashParticle);
    GameObject* particle = templ ? Prefab::Instantiate(templ) : nullptr;
    if (!particle) co_return;
    particle->SetActive(false);
    metalParticlePool = particle;
    Self = particle->transform();
}
