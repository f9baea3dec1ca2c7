#include "scenes/PauseUIBuilder.h"

#include "scenes/UIKit.h"

void PauseUIBuilder::Build(const UIKit& k, LevelManager& lm, GameObject* root, GameObject* playing) {
    (void)k;
    (void)lm;
    (void)root;
    (void)playing;
}
