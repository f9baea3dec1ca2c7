#include "scenes/SoundOptionsBuilder.h"

#include "scenes/UIKit.h"

void SoundOptionsBuilder::Build(const UIKit& k, GameObject* parent) {
    (void)k;
    (void)parent;
}
