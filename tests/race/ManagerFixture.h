#pragma once
#include "engine/core/GameObject.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"

/// The shipped content installed afresh and a game manager on an object of its own with that
/// content's settings; it starts (and loads the profile) at the next frame.
inline GameManager* CreateManagerWithShippedContent() {
    GameContent& content = GameContent::Install(RALLY_CONTENT_DIR);
    GameContent::ResetState();
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->allSettings = content.NewSettings();
    return gm;
}
