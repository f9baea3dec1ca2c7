#pragma once
#include <vector>

#include "engine/core/Behaviour.h"

/// The ears of the scene, usually on the camera. One should be enabled at a time; with several,
/// the most recently enabled one hears. With none, sources are heard from the world origin.
class AudioListener : public Behaviour {
public:
    ~AudioListener() override;

    /// The listener that hears, or null.
    static AudioListener* current();
    /// Master gain over every source, 0..1.
    static float volume();
    static void setVolume(float v);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::vector<AudioListener*>& enabledList();
};
