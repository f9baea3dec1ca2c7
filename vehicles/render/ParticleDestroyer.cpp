/*
 * Restarts a delayed deactivation on each enable and cancels it on disable, so one wait is pending
 * at most.
 */
#include "vehicles/render/ParticleDestroyer.h"

#include "engine/core/GameObject.h"

void ParticleDestroyer::OnEnable() {
    CancelInvoke(destroyFunc);
    Invoke(destroyFunc, waitTime, &ParticleDestroyer::Deactivate);
}

void ParticleDestroyer::OnDisable() { CancelInvoke(destroyFunc); }

void ParticleDestroyer::Deactivate() { gameObject()->SetActive(false); }
