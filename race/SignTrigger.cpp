/*
 * Reacts to colliders on a player layer while enabled, and switches itself off after reporting.
 */
#include "race/SignTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "foundation/Layers.h"
#include "race/LevelManager.h"

void SignTrigger::OnTriggerEnter(Collider* other) {
    LevelManager* lm = LevelManager::Instance;
    if (!enabled() || !lm || !other || !Layers::isPlayerLayer(other->gameObject()->layer())) return;
    // With 5 signs, ind 2 gives 3 and the last, ind 4, wraps to 0.
    const int next = ind + 1 < static_cast<int>(lm->signs.size()) ? ind + 1 : 0;
    lm->OnSignTriggered(sign, next);
    setEnabled(false);
}
