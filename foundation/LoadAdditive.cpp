/*
 * Loads a scene on top of the running one, holding its activation back until progress passes 0.85
 * and polling once a frame until done.
 */
#include "foundation/LoadAdditive.h"

#include "engine/core/SceneManager.h"

void LoadAdditive::Start() { StartCoroutine(LoadRoutine()); }

Routine LoadAdditive::LoadRoutine() {
    auto op = SceneManager::LoadSceneAsync(scene, LoadSceneMode::Additive);
    if (!op) co_return;
    op->allowSceneActivation = false;
    while (!op->isDone()) {
        if (op->progress() > 0.85f) op->allowSceneActivation = true;
        co_await NextFrame{};
    }
    co_await NextFrame{};
}
