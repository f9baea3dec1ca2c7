/*
 * Fades a sound source's volume: Begin stores the current volume and the target, and OnUpdate
 * writes the value between them.
 */
#include "foundation/VolumeAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"

void VolumeAnimation::OnUpdate(float f, bool isFinished) {
    (void)isFinished;
    // From 0.2 to 0.6, a factor of 0.5 sets 0.4.
    if (AudioSource* src = GetComponent<AudioSource>()) src->setVolume(Math::LerpUnclamped(from, to, f));
}

VolumeAnimation* VolumeAnimation::Begin(GameObject* go, float duration, float target) {
    VolumeAnimation* comp = PropertyAnimation::Begin<VolumeAnimation>(go, duration);
    AudioSource* src = go->GetComponent<AudioSource>();
    comp->from = src ? src->volume() : 0.0f;
    comp->to = target;
    // Must come after from and to are set, since OnUpdate reads them.
    comp->FinishIfInstant();
    return comp;
}

void VolumeAnimation::StopOn(GameObject* go) {
    if (!go) return;
    // Disabled tweens are passed over.
    for (VolumeAnimation* v : go->GetComponents<VolumeAnimation>())
        if (v->enabled()) v->Stop();
}
