#pragma once
// Paths and pixel look-ups shared by the offscreen screenshot tests.
#include <cstdint>
#include <string>

#include "engine/render/RenderSystem.h"

/// RALLY_SHOT_DIR/<prefix><what>_<w>x<h>.png
inline std::string ShotPath(const std::string& prefix, const std::string& what, int w, int h) {
    return std::string(RALLY_SHOT_DIR) + "/" + prefix + what + "_" + std::to_string(w) + "x" + std::to_string(h) + ".png";
}

/// Pixel at a UI position (the UI is 1080 units tall, origin at the screen centre).
inline const uint8_t* UiPixel(const Image& img, float ux, float uy) {
    const float k = img.height / 1080.0f;
    return img.at(static_cast<int>(img.width * 0.5f + ux * k), static_cast<int>(img.height * 0.5f + uy * k));
}
