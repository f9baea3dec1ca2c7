#pragma once
#include <memory>
#include <string>

#include "scenes/EngineSoundDefinition.h"

class AudioClip;
class GameObject;

/// Puts the car sounds on a player car template: an "EngineSound" child near the engine with
/// the mixer, and under it the shift, skid and crash companions and the class's turbo or
/// supercharger, their clips taken from the generated sounds by name.
class CarSoundBuilder {
public:
    static constexpr const char* kEngineSound = "EngineSound";

    /// Builds the sound objects under `car` for `engine` (an engine of `def`). `engineZ` is the
    /// engine's position along the car, m.
    static void Attach(GameObject& car, const EngineSoundDefinition& def, const EngineSoundDefinition::Engine& engine,
                       float engineZ);
    /// A generated clip by name (media/sounds/<name>.wav), loaded once; null (logged once) when
    /// it is missing, which silences what plays it.
    static std::shared_ptr<AudioClip> Clip(const std::string& name);
    /// Where the generated clips are read from.
    static std::string SoundsDir();
};
