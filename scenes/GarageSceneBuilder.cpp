#include "scenes/GarageSceneBuilder.h"

#include "scenes/UIKit.h"

void GarageSceneBuilder::RegisterPrefabs(const GameContent& content) { (void)content; }

MenuTree* GarageSceneBuilder::BuildWindow(const UIKit& kit, GameObject* windowsParent) {
    (void)kit, (void)windowsParent;
    return nullptr;
}
