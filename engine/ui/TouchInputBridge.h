#pragma once
#include <string>
#include <vector>

#include "engine/ui/TouchEvent.h"

class GameObject;

/// Feeds the touch router from the input layer every frame: Input's touches (touch 0 pressed with
/// the left mouse button goes in as the mouse, other touches as fingers), the mouse hovering
/// while no button is held, and the back key (Escape, or the back button of a phone or remote,
/// "AC Back"). Also answers the input script's `tap OBJECTNAME`.
class TouchInputBridge {
public:
    /// Touch id of the press and release a scripted tap sends (kept clear of Input's touch ids).
    static constexpr int kTapTouchId = 1 << 20;

    /// Installs Input, makes it the touch router's input source and sets the input script's tap
    /// handler. Call once at start-up; idempotent, and needed again after an engine reset.
    static void Install();
    /// Taps the first active widget named `objectName`: a press and a release at the centre of
    /// its collider (or of its rectangle) in screen pixels, handled with this frame's input.
    /// False when no active widget has that name.
    static bool Tap(const std::string& objectName);
    /// The first active object with this name that carries a widget or collider, or null.
    static GameObject* FindTapTarget(const std::string& objectName);

private:
    // The touch router's input source: this frame's pointer events and back key from Input.
    static void Collect(std::vector<TouchEvent>& events, bool& backKeyDown);
};
