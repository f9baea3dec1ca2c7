#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Vector3.h"

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

/// The scene's sun: a directional light shining along its transform's +z.
/// The renderer uses the brightest enabled one.
class Light final : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    LightShadows shadows = LightShadows::None;
    /// 0 (no darkening) .. 1 (full shadow).
    float shadowStrength = 1.0f;
    uint32_t cullingMask = 0xFFFFFFFFu;

    /// Direction the light travels (unit, world space).
    Vector3 direction() const;
    /// The brightest enabled light of the active objects (null when none).
    static Light* main();

    Light();
    ~Light() override;

private:
    static std::vector<Light*>& registry();
};
