/*
 * Registration stores one builder per scene and sets up the garage prefabs at once, while the
 * scene objects are made only when a builder runs. The intro builder fills the game manager's
 * settings before it adds analytics, advertising and the loading screen.
 */
#include "scenes/BootScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/net/ServerKey.h"
#include "engine/ui/SpriteAtlas.h"
#include "frontend/IntroLoading.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "scenes/GarageSceneBuilder.h"
#include "scenes/MenuSceneBuilder.h"
#include "services/Analytics.h"
#include "services/GameAds.h"

void BootScenes::Register(std::shared_ptr<const GameContent> content) {
    // The lambda holds its own shared pointer, so the content lives as long as the registration,
    // even after the caller lets go of it.
    SceneManager::Register("Intro", 0, [content](Scene&) {
        GameObject* manager = GameObject::Create("GameManager");
        auto* gm = manager->AddComponent<GameManager>();
        // Replaces the whole settings object, so the version, signature and atlas must be written
        // after it or they would be lost.
        gm->allSettings = content->NewSettings();
        gm->allSettings.gameSettings.appVersion = RALLY_APP_VERSION;
        // The signing key is a deployment setting, never part of the content.
        if (auto key = ServerKey::Current()) gm->allSettings.gameSettings.serverSignature = *key;
        gm->allSettings.assets.atlases[0] =
            SpriteAtlas::Load(RALLY_MEDIA_DIR "/ui/atlas.png", RALLY_MEDIA_DIR "/ui/atlas.json");
        GameObject::Create(Analytics::mName)->AddComponent<Analytics>();
        // Advertising starts with the game; its configuration request runs over the next frames.
        GameObject::Create(GameAds::mName)->AddComponent<GameAds>()->Initialize();
        GameObject* intro = GameObject::Create("IntroLoading");
        intro->AddComponent<IntroLoading>();
        MenuSceneBuilder::BuildIntroScreen(intro);
    });
    SceneManager::Register("Menu", 1, [content](Scene&) { MenuSceneBuilder::Build(*content); });
    GarageSceneBuilder::RegisterPrefabs(*content);
}
