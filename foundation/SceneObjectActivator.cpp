/*
 * Compares the active scene's name with each entry's sceneName on enable, skipping entries whose
 * object is null.
 */
#include "foundation/SceneObjectActivator.h"

#include "engine/core/SceneManager.h"

void SceneObjectActivator::OnEnable() {
    const std::string& active = SceneManager::GetActiveScene()->name();
    for (auto& o : objects)
        if (GameObject* go = o.obj.get()) go->SetActive(active == o.sceneName);
}
