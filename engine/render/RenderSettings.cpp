/*
 * Caches a cubemap made from the sky colours and resets the scene-wide settings. An explicit
 * defaultReflection takes precedence over the cache.
 */
#include "engine/render/RenderSettings.h"

namespace {
CubemapPtr g_skyReflection;
Color g_builtTop, g_builtHorizon, g_builtGround;
}  // namespace

CubemapPtr RenderSettings::reflection() {
    if (defaultReflection) return defaultReflection;
    // The colours of the last build are kept beside the cubemap, so changing any one of the three
    // triggers a rebuild on the next call.
    if (!g_skyReflection || g_builtTop != skyTopColor || g_builtHorizon != skyHorizonColor ||
        g_builtGround != skyGroundColor) {
        g_skyReflection = Cubemap::CreateGradient(32, skyTopColor, skyHorizonColor, skyGroundColor);
        g_builtTop = skyTopColor;
        g_builtHorizon = skyHorizonColor;
        g_builtGround = skyGroundColor;
    }
    return g_skyReflection;
}

// The cached cubemap stays; reflection() compares colours and replaces it if needed.
void RenderSettings::Reset() {
    ambientLight = {0.35f, 0.37f, 0.42f, 1.0f};
    fog = false;
    fogMode = FogMode::Linear;
    fogColor = {0.62f, 0.70f, 0.78f, 1.0f};
    fogStartDistance = 50.0f;
    fogEndDistance = 600.0f;
    fogDensity = 0.01f;
    skyTopColor = {0.24f, 0.44f, 0.78f, 1.0f};
    skyHorizonColor = {0.70f, 0.80f, 0.90f, 1.0f};
    skyGroundColor = {0.40f, 0.38f, 0.34f, 1.0f};
    sunSize = 1.5f;
    pixelLightCount = 4;
    defaultReflection.reset();
}
