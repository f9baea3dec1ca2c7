#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/TouchEvent.h"
#include "engine/ui/TouchReceiver.h"

/// Routes touches and the mouse to the UI: hit-tests the hit boxes under each touch (highest
/// panel depth, then widget depth, wins; clipped-away parts of a panel are not hit) and sends
/// press, release, click, hover, select and drag notifications to the enabled behaviours of the
/// hit object (TouchReceiver). A touch that moved past the drag threshold gives no click.
/// Events are processed once per frame before Update (EnginePhase::PreUpdate) while a TouchRouter
/// is enabled; its settings apply.
class TouchRouter : public Behaviour {
public:
    enum class ClickRule { None, Always, UnlessMoved };
    static constexpr int kMouseId = -1;

    /// State of one touch (or the mouse) across frames. Positions in screen pixels.
    struct PointerState {
        int id = 0;
        bool isMouse = false;
        Vector2 pos, lastPos, delta, totalDelta;
        Ref<GameObject> current;  // under the touch now
        Ref<GameObject> pressed;  // where it went down
        Ref<GameObject> dragged;  // what receives the drag
        bool pressStarted = false;
        bool dragStarted = false;
        ClickRule clickNotification = ClickRule::Always;
        float pressTime = 0;
    };

    /// Layers whose colliders receive events (bit per layer).
    unsigned hitLayerMask = 0xffffffffu;
    /// Screen pixels a pointer must move before a drag starts (and clicks are off).
    float mouseDragThreshold = 4;
    float touchDragThreshold = 40;
    /// Several fingers may press different objects at once.
    bool allowMultiTouch = true;

    /// The enabled touch router whose settings apply, or null.
    static TouchRouter* current();
    /// The touch being processed during a notification (null outside of one).
    static PointerState* activePointer;
    static int activePointerId;
    /// Object under the mouse; last pressed (selected) object.
    static GameObject* hoveredObject();
    static GameObject* selectedObject();
    /// Selects an object (sends OnSelect(false) to the old one and OnSelect(true) to it).
    static void setSelectedObject(GameObject* go);
    /// True while any touch is dragging.
    static bool isDragging();
    /// Raised after every click with the clicked object.
    static Event<GameObject*> onClick;

    /// Queues a pointer event for the next processing.
    static void QueueEvent(const TouchEvent& e);
    /// Reports that the back key (Escape) went down this frame.
    static void QueueBackKey();
    /// Supplies the frame's pointer events and back key from a device (called before processing).
    using InputSource = std::function<void(std::vector<TouchEvent>& events, bool& backKeyDown)>;
    static void SetInputSource(InputSource source);
    /// Processes queued events now (the frame hook calls this).
    static void ProcessInput();

    /// True while a touch that went down on `go` is still down ("pressed now").
    static bool IsPressed(const GameObject* go);
    /// Number of touches down now.
    static int touchCount();
    /// The topmost object with a hit box under a screen point, or null.
    static GameObject* Raycast(Vector2 screenPos);
    /// Hit-test order key of an object: its widget's (or its highest child widget's) depth.
    static int HitDepth(GameObject* go);
    /// The back key went down this frame (any reader).
    static bool GetBackKeyDown();
    /// True for the first caller in a frame in which the back key went down; false afterwards.
    static bool ConsumeBackKey();

    /// Sends a notification to the enabled receivers of go.
    static void Notify(GameObject* go, const std::function<void(TouchReceiver&)>& fn);
    /// Clears touches, selection, hover and the global events (engine shutdown, tests).
    static void ResetState();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void ProcessTouch(PointerState& t, TouchEvent::Phase phase);
    static void SetHovered(GameObject* go);
};
