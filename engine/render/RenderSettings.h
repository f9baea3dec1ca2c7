#pragma once
#include "engine/core/Color.h"
#include "engine/render/Cubemap.h"

enum class FogMode { Linear, Exponential, ExponentialSquared };

/// Scene-wide lighting and atmosphere: ambient light, linear fog and the gradient sky.
/// Track builders set them when they build a scene; Reset restores the defaults.
class RenderSettings {
public:
    static inline Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::Linear;
    static inline Color fogColor{0.62f, 0.70f, 0.78f, 1.0f};
    /// Linear fog: no fog up to start, full fog at end (metres from the camera).
    static inline float fogStartDistance = 50.0f;
    static inline float fogEndDistance = 600.0f;
    static inline float fogDensity = 0.01f;

    /// Sky gradient: zenith, horizon and below-horizon colours; the sun disc follows the main light.
    static inline Color skyTopColor{0.24f, 0.44f, 0.78f, 1.0f};
    static inline Color skyHorizonColor{0.70f, 0.80f, 0.90f, 1.0f};
    static inline Color skyGroundColor{0.40f, 0.38f, 0.34f, 1.0f};
    /// Angular radius of the sun disc in degrees (0: no disc).
    static inline float sunSize = 1.5f;

    /// Per-pixel lights beyond the main directional light (which is always lit per pixel; the
    /// renderer has no other kind yet). Mirror renders set it to 0 for their pass.
    static inline int pixelLightCount = 4;

    /// Reflection for "_Cubemap" materials that have none; built from the sky colours when null.
    static inline CubemapPtr defaultReflection;
    /// The default reflection, made from the sky colours on first use and after they change.
    static CubemapPtr reflection();

    static void Reset();
};
