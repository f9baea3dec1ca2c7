/*
 * Searches the game manager's atlases for a picture and sets atlas and name together, or leaves
 * the sprite untouched.
 */
#include "frontend/MenuPicture.h"

#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "race/GameManager.h"

bool MenuPicture::Apply(Sprite* sprite, const std::string& atlasName, const std::string& spriteName) {
    GameManager* gm = GameManager::Instance;
    if (!sprite || !gm || spriteName.empty()) return false;
    std::shared_ptr<SpriteAtlas> found;
    for (const auto& atlas : gm->Atlases()) {
        if (!atlas || !atlas->GetSprite(spriteName)) continue;
        if (atlas->name == atlasName) {
            found = atlas;
            break;
        }
        // If A and B both hold the picture and B is requested, A is kept here until B replaces it.
        if (!found) found = atlas;
    }
    if (!found) return false;
    sprite->setAtlas(found);
    sprite->setSpriteName(spriteName);
    return true;
}
