/*
 * Walks the buttons below, reusing or adding a sound component on each and overwriting its clip,
 * so repeated calls add no duplicates.
 */
#include "foundation/ButtonSound.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/PlayUISound.h"

void ButtonSound::OnValidate() {
    for (Button* b : GetComponentsInChildren<Button>(true)) {
        PlayUISound* sound = b->GetComponent<PlayUISound>();
        if (!sound) sound = b->gameObject()->AddComponent<PlayUISound>();
        sound->audioClip = clip;
    }
}
