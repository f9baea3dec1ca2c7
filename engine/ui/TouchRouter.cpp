/*
 * Turns queued pointer events into press, drag, click, hover and selection calls on the object
 * under the pointer. ProcessInput gathers events from the queue and the input source, keeps one
 * state per pointer id in a shared map, and passes each event to ProcessTouch, which finds the
 * object with Raycast and reaches its receivers through Notify. This state is shared between
 * routers; the one returned by current() supplies the layer mask, drag thresholds and multi-touch
 * setting. Without an enabled router the events are dropped.
 */
#include "engine/ui/TouchRouter.h"

#include <algorithm>
#include <climits>

#include "engine/core/Time.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetSystem.h"

TouchRouter::PointerState* TouchRouter::activePointer = nullptr;
int TouchRouter::activePointerId = INT_MIN;
Event<GameObject*> TouchRouter::onClick;

namespace {
std::vector<TouchRouter*>& gRouters = *new std::vector<TouchRouter*>();  // immortal (see Panel)
std::map<int, TouchRouter::PointerState>& gTouches = *new std::map<int, TouchRouter::PointerState>();
std::vector<TouchEvent> gQueue;
TouchRouter::InputSource gSource;
bool gBackQueued = false;
int gBackFrame = -1;
int gBackConsumedFrame = -1;
Ref<GameObject> gHovered;
Ref<GameObject> gSelected;

// Sets activePointer for the length of a notification and restores it after.
struct TouchScope {
    TouchRouter::PointerState* prev;
    int prevId;
    explicit TouchScope(TouchRouter::PointerState* t) : prev(TouchRouter::activePointer), prevId(TouchRouter::activePointerId) {
        TouchRouter::activePointer = t;
        TouchRouter::activePointerId = t ? t->id : INT_MIN;
    }
    ~TouchScope() {
        TouchRouter::activePointer = prev;
        TouchRouter::activePointerId = prevId;
    }
};
}  // namespace

// Routers stand in the order they were enabled, so the earliest one still enabled is in charge,
// and the next takes over when it is disabled.
TouchRouter* TouchRouter::current() { return gRouters.empty() ? nullptr : gRouters.front(); }

GameObject* TouchRouter::hoveredObject() { return gHovered.get(); }
GameObject* TouchRouter::selectedObject() { return gSelected.get(); }

void TouchRouter::setSelectedObject(GameObject* go) {
    GameObject* old = gSelected.get();
    if (old == go) return;
    // Stored before the notifications, so a receiver of OnSelect(false) already sees the new
    // selection. If it selects something else, the check below skips OnSelect(true) for the
    // outdated object.
    gSelected = go;
    if (old) Notify(old, [](TouchReceiver& r) { r.OnSelect(false); });
    if (go && gSelected.get() == go) Notify(go, [](TouchReceiver& r) { r.OnSelect(true); });
}

bool TouchRouter::isDragging() {
    for (auto& [id, t] : gTouches)
        if (t.dragStarted && t.pressed) return true;
    return false;
}

void TouchRouter::QueueEvent(const TouchEvent& e) { gQueue.push_back(e); }
void TouchRouter::QueueBackKey() { gBackQueued = true; }
void TouchRouter::SetInputSource(InputSource source) { gSource = std::move(source); }

bool TouchRouter::IsPressed(const GameObject* go) {
    if (!go) return false;
    for (auto& [id, t] : gTouches)
        if (t.pressStarted && t.pressed.get() == go) return true;
    return false;
}

int TouchRouter::touchCount() {
    int n = 0;
    // A mouse that only hovers has a state in the map but no started press, so it does not count.
    for (auto& [id, t] : gTouches)
        if (t.pressStarted) ++n;
    return n;
}

bool TouchRouter::GetBackKeyDown() { return gBackFrame == Time::frameCount(); }

// Only the first call in a frame with a back key returns true, which keeps one key press from
// being handled twice. GetBackKeyDown ignores this consumption.
bool TouchRouter::ConsumeBackKey() {
    const int frame = Time::frameCount();
    if (gBackFrame != frame || gBackConsumedFrame == frame) return false;
    gBackConsumedFrame = frame;
    return true;
}

// The object's own widget decides. Without one, the highest raycastDepth among its child widgets
// is used, and failing that its panel, where depth 3 gives 3000; with no panel either, the result
// is 0.
int TouchRouter::HitDepth(GameObject* go) {
    if (Widget* w = go->GetComponent<Widget>()) return w->raycastDepth();
    int best = INT_MIN;
    for (Widget* w : go->GetComponentsInChildren<Widget>()) best = std::max(best, w->raycastDepth());
    if (best != INT_MIN) return best;
    Panel* p = Panel::Find(go->transform());
    return p ? p->depth() * 1000 : 0;
}

GameObject* TouchRouter::Raycast(Vector2 screenPos) {
    TouchRouter* cam = current();
    const unsigned mask = cam ? cam->hitLayerMask : 0xffffffffu;
    const Vector3 world = ScreenRoot::ScreenToWorld(screenPos);
    GameObject* best = nullptr;
    int bestDepth = INT_MIN;
    for (HitBox* c : HitBox::active()) {
        GameObject* go = c->gameObject();
        if (!(mask & (1u << go->layer())) || go->isDestroying()) continue;
        if (!c->Contains(world)) continue;
        Panel* p = Panel::Find(go->transform());
        if (p && !p->IsVisible(world)) continue;
        const int d = HitDepth(go);
        // On equal depth the later hit box in HitBox::active() wins, because the comparison is >=.
        if (!best || d >= bestDepth) {
            best = go;
            bestDepth = d;
        }
    }
    return best;
}

void TouchRouter::Notify(GameObject* go, const std::function<void(TouchReceiver&)>& fn) {
    if (!go || !go->activeInHierarchy() || go->isDestroying()) return;
    // The receivers are collected before the first call, so a handler that adds or removes
    // components does not disturb the loop over them.
    std::vector<std::pair<Ref<Behaviour>, TouchReceiver*>> targets;
    for (auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->isActiveAndEnabled() || b->isDestroying()) continue;
        if (auto* r = dynamic_cast<TouchReceiver*>(b)) targets.emplace_back(Ref<Behaviour>(b), r);
    }
    for (auto& [ref, r] : targets) {
        Behaviour* b = ref.get();
        if (!b || !b->isActiveAndEnabled()) continue;  // an earlier receiver removed it
        fn(*r);
    }
}

void TouchRouter::SetHovered(GameObject* go) {
    GameObject* old = gHovered.get();
    if (old == go) return;
    gHovered = go;
    if (old) Notify(old, [](TouchReceiver& r) { r.OnHover(false); });
    if (go) Notify(go, [](TouchReceiver& r) { r.OnHover(true); });
}

void TouchRouter::ProcessTouch(PointerState& t, TouchEvent::Phase phase) {
    using Phase = TouchEvent::Phase;
    TouchRouter* cam = current();
    TouchScope scope(&t);
    t.current = Raycast(t.pos);
    // Hover is frozen while the mouse is pressed, so dragging across other objects sends them no
    // OnHover.
    if (t.isMouse && !t.pressStarted) SetHovered(t.current.get());

    if (phase == Phase::Began) {
        if (t.pressStarted) {
            // A new press without a release: end the old one first.
            GameObject* prev = t.pressed.get();
            if (prev) Notify(prev, [](TouchReceiver& r) { r.OnPress(false); });
        }
        t.pressStarted = true;
        t.pressed = t.current;
        t.dragged = t.current;
        t.dragStarted = false;
        t.totalDelta = {};
        t.delta = {};
        t.clickNotification = ClickRule::UnlessMoved;
        t.pressTime = Time::unscaledTime();
        GameObject* go = t.pressed.get();
        if (go) Notify(go, [](TouchReceiver& r) { r.OnPress(true); });
        // A press on empty space passes null here and so clears the selection.
        setSelectedObject(t.pressed.get());
        return;
    }

    if (phase == Phase::Moved && t.pressStarted && t.delta != Vector2{}) {
        t.totalDelta += t.delta;
        if (!t.dragStarted) {
            const float threshold = cam ? (t.isMouse ? cam->mouseDragThreshold : cam->touchDragThreshold) : 4.0f;
            // The distance is the straight line from the press point and must exceed the
            // threshold. With a threshold of 4, a move of (3, 0) is too short; a second one makes
            // 6, starts the drag, and OnDrag receives (6, 0).
            if (t.totalDelta.magnitude() > threshold) {
                t.dragStarted = true;
                t.clickNotification = ClickRule::None;
                // The first drag carries everything moved so far, so a drag follows the finger.
                t.delta = t.totalDelta;
                if (GameObject* d = t.dragged.get()) Notify(d, [](TouchReceiver& r) { r.OnDragStart(); });
            }
        }
        if (t.dragStarted) {
            const Vector2 delta = t.delta;
            if (GameObject* d = t.dragged.get()) Notify(d, [delta](TouchReceiver& r) { r.OnDrag(delta); });
        }
        return;
    }

    if ((phase == Phase::Ended || phase == Phase::Canceled) && t.pressStarted) {
        GameObject* pressed = t.pressed.get();
        if (t.dragStarted)
            if (GameObject* d = t.dragged.get()) Notify(d, [](TouchReceiver& r) { r.OnDragEnd(); });
        if (pressed) Notify(pressed, [](TouchReceiver& r) { r.OnPress(false); });
        // Worked out after OnDragEnd and OnPress(false), so a handler that destroys the object
        // also prevents its click. A canceled touch, a started drag or a release over another
        // object gives no click either.
        const bool click = phase == Phase::Ended && t.clickNotification != ClickRule::None && pressed &&
                           t.current.get() == pressed && !pressed->isDestroying();
        // Cleared before OnClick, so IsPressed and touchCount no longer report this press to click
        // handlers.
        t.pressStarted = false;
        t.dragStarted = false;
        if (click) {
            Notify(pressed, [](TouchReceiver& r) { r.OnClick(); });
            onClick.Raise(pressed);
        }
        t.pressed = nullptr;
        t.dragged = nullptr;
        // Catches up on the hover changes held back during the press.
        if (t.isMouse) SetHovered(Raycast(t.pos));
    }
}

void TouchRouter::ProcessInput() {
    bool back = gBackQueued;
    gBackQueued = false;
    if (gSource) gSource(gQueue, back);
    if (back) gBackFrame = Time::frameCount();
    TouchRouter* cam = current();
    if (!cam) {
        gQueue.clear();
        return;
    }
    std::vector<TouchEvent> events;
    // Events that handlers queue during the loop land in the emptied gQueue and wait for the next
    // ProcessInput.
    events.swap(gQueue);
    for (const TouchEvent& e : events) {
        // Only the second finger's Began is skipped. Its later moves and release still come
        // through, but on a state without a started press, so they notify nobody.
        if (!cam->allowMultiTouch && !e.isMouse && e.phase == TouchEvent::Phase::Began && touchCount() > 0) continue;
        const int id = e.isMouse ? kMouseId : e.id;
        auto [it, fresh] = gTouches.try_emplace(id);
        PointerState& t = it->second;
        if (fresh || e.phase == TouchEvent::Phase::Began) {
            t.id = id;
            t.isMouse = e.isMouse;
            // A new state has no earlier position; starting at the event's own keeps its first
            // delta at zero instead of a jump from the default position.
            if (fresh) t.pos = e.position;
        }
        t.lastPos = t.pos;
        t.pos = e.position;
        t.delta = e.phase == TouchEvent::Phase::Began ? Vector2{} : t.pos - t.lastPos;
        ProcessTouch(t, e.phase);
        const bool up = e.phase == TouchEvent::Phase::Ended || e.phase == TouchEvent::Phase::Canceled;
        // A finger's state ends with its release, while the mouse keeps its state, and with it the
        // last position, between clicks.
        if (up && !e.isMouse) gTouches.erase(id);
    }
}

// Also drops the input source and the list of routers. Input needs SetInputSource again, and a
// router counts again only after its next OnEnable.
void TouchRouter::ResetState() {
    gTouches.clear();
    gQueue.clear();
    gSource = nullptr;
    gBackQueued = false;
    gBackFrame = gBackConsumedFrame = -1;
    gHovered = nullptr;
    gSelected = nullptr;
    activePointer = nullptr;
    activePointerId = INT_MIN;
    onClick.Clear();
    gRouters.clear();
}

void TouchRouter::OnEnable() {
    WidgetSystem::EnsureInstalled();
    gRouters.push_back(this);
}

void TouchRouter::OnDisable() { std::erase(gRouters, this); }
