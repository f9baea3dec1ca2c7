/*
 * Converts between window pixels and UI world positions, using one shared screen size and the list
 * of enabled roots. Roots join the list when enabled and leave it when disabled; the one at the
 * front supplies the scale and transform for the static conversions. Until SetScreenSize is
 * called, a 1920 x 1080 screen is assumed.
 */
#include "engine/ui/ScreenRoot.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/WidgetSystem.h"

namespace {
Vector2 gScreen{1920, 1080};
// Never destroyed: scene objects may still disable during static destruction.
std::vector<ScreenRoot*>& roots_ = *new std::vector<ScreenRoot*>();
}  // namespace

const std::vector<ScreenRoot*>& ScreenRoot::list() { return roots_; }

float ScreenRoot::pixelScale() const {
    return gScreen.y > 0 ? static_cast<float>(designHeight) / gScreen.y : 1.0f;
}

void ScreenRoot::SetScreenSize(int width, int height) {
    // A size with a zero or negative side is dropped and the previous one stays, which keeps the
    // height usable as a divisor.
    if (width > 0 && height > 0) gScreen = {static_cast<float>(width), static_cast<float>(height)};
}

Vector2 ScreenRoot::screenSize() { return gScreen; }

ScreenRoot* ScreenRoot::current() { return roots_.empty() ? nullptr : roots_.front(); }

float ScreenRoot::unitsPerPixel() {
    ScreenRoot* r = current();
    const float h = r ? static_cast<float>(r->designHeight) : 1080.0f;
    return gScreen.y > 0 ? h / gScreen.y : 1.0f;
}

Vector2 ScreenRoot::virtualSize() {
    const float k = unitsPerPixel();
    return {gScreen.x * k, gScreen.y * k};
}

Vector3 ScreenRoot::ScreenToWorld(Vector2 screen) {
    const float k = unitsPerPixel();
    // With designHeight 1080 on a 3840 x 2160 screen k is 0.5, so pixel (3840, 2160) becomes (960,
    // 540).
    Vector3 local{(screen.x - gScreen.x * 0.5f) * k, (screen.y - gScreen.y * 0.5f) * k, 0.0f};
    ScreenRoot* r = current();
    return r ? r->transform()->TransformPoint(local) : local;
}

Vector2 ScreenRoot::WorldToScreen(Vector3 world) {
    ScreenRoot* r = current();
    Vector3 local = r ? r->transform()->InverseTransformPoint(world) : world;
    const float k = unitsPerPixel();
    return {local.x / k + gScreen.x * 0.5f, local.y / k + gScreen.y * 0.5f};
}

std::array<Vector3, 4> ScreenRoot::ScreenWorldCorners() {
    return {ScreenToWorld({0, 0}), ScreenToWorld({0, gScreen.y}), ScreenToWorld({gScreen.x, gScreen.y}),
            ScreenToWorld({gScreen.x, 0})};
}

void ScreenRoot::OnEnable() {
    WidgetSystem::EnsureInstalled();
    roots_.push_back(this);
}

void ScreenRoot::OnDisable() { std::erase(roots_, this); }
