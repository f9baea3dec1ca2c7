#include "engine/ui/TouchInputBridge.h"

#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptSource.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/TouchRouter.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetSystem.h"

namespace {
// A touch of Input the touch router has been told went down and not yet up.
struct Tracked {
    bool isMouse = false;
    Vector2 pos;
};

struct BridgeState {
    bool installed = false;
    std::map<int, Tracked> touches;  // by Input finger id
    bool mouseSeen = false;          // the pointer moved or clicked at least once
    Vector2 lastMouse;
    int lastFrame = -1;
};

BridgeState& B() {
    static BridgeState s;
    return s;
}

TouchEvent PointerEvent(int id, TouchEvent::Phase phase, Vector2 pos, bool isMouse) {
    return {isMouse ? TouchRouter::kMouseId : id, phase, pos, isMouse};
}

bool TapHandler(const std::string& name) { return TouchInputBridge::Tap(name); }
}  // namespace

void TouchInputBridge::Install() {
    Input::Install();
    WidgetSystem::EnsureInstalled();
    TouchRouter::SetInputSource(&TouchInputBridge::Collect);
    InputScriptSource::tapHandler = &TapHandler;
    BridgeState& s = B();
    if (s.installed) return;
    s = BridgeState{};
    s.installed = true;
    // The widget kit drops its input source on shutdown; forget what was tracked with it.
    Engine::Get().AddHook(EnginePhase::Shutdown, [] {
        B() = BridgeState{};
        InputScriptSource::tapHandler = nullptr;
    });
}

void TouchInputBridge::Collect(std::vector<TouchEvent>& events, bool& backKeyDown) {
    BridgeState& s = B();
    // Input changes once per frame; a second processing in the same frame must not press again.
    const int frame = Time::frameCount();
    if (frame == s.lastFrame) return;
    const Vector3 m = Input::mousePosition();
    const Vector2 mouse{m.x, m.y};
    if (s.lastFrame < 0) s.lastMouse = mouse;
    s.lastFrame = frame;

    if (Input::GetKeyDown("Escape") || Input::GetKeyDown("AC Back")) backKeyDown = true;

    const bool mouseButton = Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0);
    if (mouseButton || mouse != s.lastMouse) s.mouseSeen = true;
    s.lastMouse = mouse;

    bool mouseEvent = false;
    std::map<int, Tracked> seen;
    for (const Touch& t : Input::touches()) {
        auto it = s.touches.find(t.fingerId);
        switch (t.phase) {
            case TouchPhase::Began: {
                // Input reports the left mouse button as touch 0; scripts may use touch 0 as a finger.
                const bool isMouse = t.fingerId == 0 && mouseButton;
                events.push_back(PointerEvent(t.fingerId, TouchEvent::Phase::Began, t.position, isMouse));
                seen[t.fingerId] = {isMouse, t.position};
                mouseEvent |= isMouse;
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (it == s.touches.end()) break;  // went down before the bridge was installed
                if (t.phase == TouchPhase::Moved)
                    events.push_back(PointerEvent(t.fingerId, TouchEvent::Phase::Moved, t.position, it->second.isMouse));
                seen[t.fingerId] = {it->second.isMouse, t.position};
                mouseEvent |= it->second.isMouse;
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (it == s.touches.end()) break;
                // A move in the frame of the lift still counts towards a drag.
                if (t.position != it->second.pos)
                    events.push_back(PointerEvent(t.fingerId, TouchEvent::Phase::Moved, t.position, it->second.isMouse));
                events.push_back(PointerEvent(
                    t.fingerId, t.phase == TouchPhase::Ended ? TouchEvent::Phase::Ended : TouchEvent::Phase::Canceled,
                    t.position, it->second.isMouse));
                mouseEvent |= it->second.isMouse;
                break;
        }
    }
    // A touch that vanished without ending (Input was reset) must not stay pressed in the UI.
    for (const auto& [id, t] : s.touches) {
        bool present = false;
        for (const Touch& it : Input::touches()) present |= it.fingerId == id;
        if (!present) events.push_back(PointerEvent(id, TouchEvent::Phase::Canceled, t.pos, t.isMouse));
    }
    s.touches = std::move(seen);

    if (s.mouseSeen && !mouseEvent && !Input::GetMouseButton(0))
        events.push_back(PointerEvent(TouchRouter::kMouseId, TouchEvent::Phase::Hover, mouse, true));
}

GameObject* TouchInputBridge::FindTapTarget(const std::string& name) {
    for (Behaviour* b : GameObject::FindObjectsOfType<Behaviour>()) {
        GameObject* go = b->gameObject();
        if (go->name() != name || !b->isActiveAndEnabled() || go->isDestroying()) continue;
        if (dynamic_cast<Widget*>(b) || dynamic_cast<HitBox*>(b)) return go;
    }
    return nullptr;
}

bool TouchInputBridge::Tap(const std::string& name) {
    GameObject* go = FindTapTarget(name);
    if (!go) return false;
    Vector3 world;
    if (HitBox* c = go->GetComponent<HitBox>(); c && c->isActiveAndEnabled()) {
        world = go->transform()->TransformPoint(c->center);
    } else {
        const auto corners = go->GetComponent<Widget>()->worldCorners();
        world = (corners[0] + corners[2]) * 0.5f;
    }
    const Vector2 pos = ScreenRoot::WorldToScreen(world);
    if (!TouchRouter::current()) {
        Log::Warning("tap '" + name + "': no touch router takes touches");
    } else if (GameObject* hit = TouchRouter::Raycast(pos); hit != go) {
        Log::Warning("tap '" + name + "': its centre is covered by '" + (hit ? hit->name() : std::string("nothing")) + "'");
    }
    TouchRouter::QueueEvent({kTapTouchId, TouchEvent::Phase::Began, pos, false});
    TouchRouter::QueueEvent({kTapTouchId, TouchEvent::Phase::Ended, pos, false});
    return true;
}
