#include "foundation/AudioController.h"

#include "engine/core/GameObject.h"

void AudioController::StopAll() { Object::Destroy(gameObject()); }
