/*
 * Converts between screen pixels and world space. The first enabled root sets the scale, since its
 * manualHeight units span the screen's height, and its transform places the result in the world;
 * with no root, 1080 units and no transform are used.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/UIKit.h"

namespace {
Vector2 gScreen{1920, 1080};
// Never destroyed: scene objects may still disable during static destruction.
std::vector<UIRoot*>& roots_ = *new std::vector<UIRoot*>();
}  // namespace

const std::vector<UIRoot*>& UIRoot::list() { return roots_; }

float UIRoot::pixelSizeAdjustment() const {
    return gScreen.y > 0 ? static_cast<float>(manualHeight) / gScreen.y : 1.0f;
}

void UIRoot::SetScreenSize(int width, int height) {
    // Ignores empty sizes, such as zero, and keeps the last good one.
    if (width > 0 && height > 0) gScreen = {static_cast<float>(width), static_cast<float>(height)};
}

Vector2 UIRoot::screenSize() { return gScreen; }

UIRoot* UIRoot::current() { return roots_.empty() ? nullptr : roots_.front(); }

float UIRoot::unitsPerPixel() {
    UIRoot* r = current();
    // A manualHeight of 720 on a 1080 pixel screen gives about 0.667 units per pixel.
    const float h = r ? static_cast<float>(r->manualHeight) : 1080.0f;
    return gScreen.y > 0 ? h / gScreen.y : 1.0f;
}

Vector2 UIRoot::virtualSize() {
    const float k = unitsPerPixel();
    return {gScreen.x * k, gScreen.y * k};
}

Vector3 UIRoot::ScreenToWorld(Vector2 screen) {
    const float k = unitsPerPixel();
    // The origin is the screen's centre: at 1920 by 1080 and k = 1, pixel (0, 0) becomes (-960,
    // -540).
    Vector3 local{(screen.x - gScreen.x * 0.5f) * k, (screen.y - gScreen.y * 0.5f) * k, 0.0f};
    UIRoot* r = current();
    return r ? r->transform()->TransformPoint(local) : local;
}

Vector2 UIRoot::WorldToScreen(Vector3 world) {
    UIRoot* r = current();
    Vector3 local = r ? r->transform()->InverseTransformPoint(world) : world;
    const float k = unitsPerPixel();
    return {local.x / k + gScreen.x * 0.5f, local.y / k + gScreen.y * 0.5f};
}

std::array<Vector3, 4> UIRoot::ScreenWorldCorners() {
    // Goes around the edge, so entries 0 and 2 are opposite corners.
    return {ScreenToWorld({0, 0}), ScreenToWorld({0, gScreen.y}), ScreenToWorld({gScreen.x, gScreen.y}),
            ScreenToWorld({gScreen.x, 0})};
}

void UIRoot::OnEnable() {
    UIKit::EnsureInstalled();
    roots_.push_back(this);
}

void UIRoot::OnDisable() { std::erase(roots_, this); }
