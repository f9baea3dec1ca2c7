#pragma once
#include "engine/ui/PropertyAnimation.h"

class AudioSource;

/// Tweens the volume of the sound source on its object (the music's fade-up).
class VolumeAnimation : public PropertyAnimation {
public:
    float from = 1.0f;
    float to = 1.0f;

    /// Tweens go's source from its current volume to `target` over `duration` seconds.
    static VolumeAnimation* Begin(GameObject* go, float duration, float target);
    /// Stops the tween on go, if any, where it is.
    static void StopOn(GameObject* go);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
