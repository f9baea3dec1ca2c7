#pragma once
#include <array>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

/// Top of a UI hierarchy. UI world units are virtual pixels of a screen `designHeight` (1080)
/// tall, origin at the screen centre, y up; the width follows the window's aspect ratio. The
/// root's own transform stays at the origin.
class ScreenRoot : public Behaviour {
public:
    /// Virtual height in UI units.
    int designHeight = 1080;

    /// Virtual height the UI is laid out at.
    int activeHeight() const { return designHeight; }
    /// UI units per screen pixel.
    float pixelScale() const;

    /// Size of the window (or offscreen target) in pixels; the renderer keeps it current.
    static void SetScreenSize(int width, int height);
    static Vector2 screenSize();
    /// The first enabled root, or null.
    static ScreenRoot* current();
    static const std::vector<ScreenRoot*>& list();
    /// Virtual size of the screen in UI units (width, height).
    static Vector2 virtualSize();
    /// UI units per screen pixel for the current root (1080 / screen height without one).
    static float unitsPerPixel();
    /// Screen pixel (origin bottom-left, y up) to UI world position.
    static Vector3 ScreenToWorld(Vector2 screen);
    /// Point of the whole screen in viewport units (0..1, origin bottom-left) to UI world position.
    static Vector3 ViewportToWorld(Vector3 viewport) { return ScreenToWorld({viewport.x * screenSize().x, viewport.y * screenSize().y}); }
    /// UI world position to screen pixel (origin bottom-left).
    static Vector2 WorldToScreen(Vector3 world);
    /// Corners of the whole screen in UI world space: bottom-left, top-left, top-right, bottom-right.
    static std::array<Vector3, 4> ScreenWorldCorners();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
