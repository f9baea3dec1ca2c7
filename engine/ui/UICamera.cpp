/*
 * Turns queued pointer events into notifications for the objects under them. ProcessInput() takes
 * the queue, keeps one entry per finger or mouse in gTouches, and hands each event to
 * ProcessTouch(), which hit-tests with Raycast() and walks the entry through press, drag, release
 * and click. Everything is sent through Notify(), with currentTouch set for that time so receivers
 * can read the touch behind the call. Hover, selection and touches are file-wide state shared by
 * all cameras, while the settings come from current().
 */
#include "engine/ui/UICamera.h"

#include <algorithm>
#include <climits>

#include "engine/core/Time.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIKit.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"

UICamera::MouseOrTouch* UICamera::currentTouch = nullptr;
int UICamera::currentTouchID = INT_MIN;
Event<GameObject*> UICamera::onClick;

namespace {
std::vector<UICamera*>& gCameras = *new std::vector<UICamera*>();  // immortal (see UIPanel)
std::map<int, UICamera::MouseOrTouch>& gTouches = *new std::map<int, UICamera::MouseOrTouch>();
std::vector<UITouchEvent> gQueue;
UICamera::InputSource gSource;
bool gBackQueued = false;
int gBackFrame = -1;
int gBackConsumedFrame = -1;
Ref<GameObject> gHovered;
Ref<GameObject> gSelected;

// Sets currentTouch for the length of a notification and restores it after.
struct TouchScope {
    UICamera::MouseOrTouch* prev;
    int prevId;
    explicit TouchScope(UICamera::MouseOrTouch* t) : prev(UICamera::currentTouch), prevId(UICamera::currentTouchID) {
        UICamera::currentTouch = t;
        UICamera::currentTouchID = t ? t->id : INT_MIN;
    }
    ~TouchScope() {
        UICamera::currentTouch = prev;
        UICamera::currentTouchID = prevId;
    }
};
}  // namespace

// The camera enabled earliest supplies the settings; when it is disabled the next in line takes
// over.
UICamera* UICamera::current() { return gCameras.empty() ? nullptr : gCameras.front(); }

GameObject* UICamera::hoveredObject() { return gHovered.get(); }
GameObject* UICamera::selectedObject() { return gSelected.get(); }

void UICamera::setSelectedObject(GameObject* go) {
    GameObject* old = gSelected.get();
    if (old == go) return;
    // Stored before notifying, so handlers already see the new selection. If the OnSelect(false)
    // handler selects something else, the check below skips the outdated OnSelect(true).
    gSelected = go;
    if (old) Notify(old, [](UIEventReceiver& r) { r.OnSelect(false); });
    if (go && gSelected.get() == go) Notify(go, [](UIEventReceiver& r) { r.OnSelect(true); });
}

bool UICamera::isDragging() {
    for (auto& [id, t] : gTouches)
        if (t.dragStarted && t.pressed) return true;
    return false;
}

void UICamera::QueueEvent(const UITouchEvent& e) { gQueue.push_back(e); }
void UICamera::QueueBackKey() { gBackQueued = true; }
void UICamera::SetInputSource(InputSource source) { gSource = std::move(source); }

bool UICamera::IsPressed(const GameObject* go) {
    if (!go) return false;
    for (auto& [id, t] : gTouches)
        if (t.pressStarted && t.pressed.get() == go) return true;
    return false;
}

int UICamera::touchCount() {
    int n = 0;
    for (auto& [id, t] : gTouches)
        if (t.pressStarted) ++n;
    return n;
}

// Comparing frame numbers lets the key lapse by itself when the frame count moves on, with nothing
// to reset.
bool UICamera::GetBackKeyDown() { return gBackFrame == Time::frameCount(); }

bool UICamera::ConsumeBackKey() {
    const int frame = Time::frameCount();
    if (gBackFrame != frame || gBackConsumedFrame == frame) return false;
    gBackConsumedFrame = frame;
    return true;
}

// Tries the object's own widget, then the highest widget below it, then the panel alone: a panel
// of depth 2 gives 2000. An object with none of these gets 0.
int UICamera::CalculateRaycastDepth(GameObject* go) {
    if (UIWidget* w = go->GetComponent<UIWidget>()) return w->raycastDepth();
    int best = INT_MIN;
    for (UIWidget* w : go->GetComponentsInChildren<UIWidget>()) best = std::max(best, w->raycastDepth());
    if (best != INT_MIN) return best;
    UIPanel* p = UIPanel::Find(go->transform());
    return p ? p->depth() * 1000 : 0;
}

GameObject* UICamera::Raycast(Vector2 screenPos) {
    UICamera* cam = current();
    const unsigned mask = cam ? cam->eventReceiverMask : 0xffffffffu;
    const Vector3 world = UIRoot::ScreenToWorld(screenPos);
    GameObject* best = nullptr;
    int bestDepth = INT_MIN;
    for (UICollider* c : UICollider::active()) {
        GameObject* go = c->gameObject();
        if (!(mask & (1u << go->layer())) || go->isDestroying()) continue;
        if (!c->Contains(world)) continue;
        UIPanel* p = UIPanel::Find(go->transform());
        if (p && !p->IsVisible(world)) continue;
        const int d = CalculateRaycastDepth(go);
        // On equal depth the later collider wins, and active() is in the order of enabling, so the
        // one enabled last is hit.
        if (!best || d >= bestDepth) {
            best = go;
            bestDepth = d;
        }
    }
    return best;
}

void UICamera::Notify(GameObject* go, const std::function<void(UIEventReceiver&)>& fn) {
    if (!go || !go->activeInHierarchy() || go->isDestroying()) return;
    // Receivers are gathered before any is called, because a handler may add or remove components
    // while the object's list is being walked. The Ref tells later whether the behaviour still
    // exists.
    std::vector<std::pair<Ref<Behaviour>, UIEventReceiver*>> targets;
    for (auto& c : go->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->isActiveAndEnabled() || b->isDestroying()) continue;
        if (auto* r = dynamic_cast<UIEventReceiver*>(b)) targets.emplace_back(Ref<Behaviour>(b), r);
    }
    for (auto& [ref, r] : targets) {
        Behaviour* b = ref.get();
        if (!b || !b->isActiveAndEnabled()) continue;  // an earlier receiver removed it
        fn(*r);
    }
}

void UICamera::SetHovered(GameObject* go) {
    GameObject* old = gHovered.get();
    if (old == go) return;
    // Set first, so a nested call for the same object returns at once instead of notifying again.
    gHovered = go;
    if (old) Notify(old, [](UIEventReceiver& r) { r.OnHover(false); });
    if (go) Notify(go, [](UIEventReceiver& r) { r.OnHover(true); });
}

void UICamera::ProcessTouch(MouseOrTouch& t, UITouchEvent::Phase phase) {
    using Phase = UITouchEvent::Phase;
    UICamera* cam = current();
    TouchScope scope(&t);
    t.current = Raycast(t.pos);
    // Hover is frozen while the mouse button is down and caught up after the release at the end.
    if (t.isMouse && !t.pressStarted) SetHovered(t.current.get());

    if (phase == Phase::Began) {
        if (t.pressStarted) {
            // A new press without a release: end the old one first.
            GameObject* prev = t.pressed.get();
            if (prev) Notify(prev, [](UIEventReceiver& r) { r.OnPress(false); });
        }
        t.pressStarted = true;
        t.pressed = t.current;
        t.dragged = t.current;
        t.dragStarted = false;
        t.totalDelta = {};
        t.delta = {};
        t.clickNotification = ClickNotification::BasedOnDelta;
        t.pressTime = Time::unscaledTime();
        GameObject* go = t.pressed.get();
        if (go) Notify(go, [](UIEventReceiver& r) { r.OnPress(true); });
        // Pressing empty space passes null here and so clears the selection.
        setSelectedObject(t.pressed.get());
        return;
    }

    if (phase == Phase::Moved && t.pressStarted && t.delta != Vector2{}) {
        t.totalDelta += t.delta;
        if (!t.dragStarted) {
            // The total is the net distance from the press, not the path length. With a touch
            // threshold of 40, moves of 30 and 15 pixels the same way make 45: the drag starts on
            // the second move and its first OnDrag carries 45, not 15.
            const float threshold = cam ? (t.isMouse ? cam->mouseDragThreshold : cam->touchDragThreshold) : 4.0f;
            if (t.totalDelta.magnitude() > threshold) {
                t.dragStarted = true;
                t.clickNotification = ClickNotification::None;
                // The first drag carries everything moved so far, so a drag follows the finger.
                t.delta = t.totalDelta;
                if (GameObject* d = t.dragged.get()) Notify(d, [](UIEventReceiver& r) { r.OnDragStart(); });
            }
        }
        if (t.dragStarted) {
            const Vector2 delta = t.delta;
            if (GameObject* d = t.dragged.get()) Notify(d, [delta](UIEventReceiver& r) { r.OnDrag(delta); });
        }
        return;
    }

    if ((phase == Phase::Ended || phase == Phase::Canceled) && t.pressStarted) {
        GameObject* pressed = t.pressed.get();
        // Receivers get OnDragEnd, then OnPress(false), then OnClick; UIButtonColor relies on the
        // first two coming in this order.
        if (t.dragStarted)
            if (GameObject* d = t.dragged.get()) Notify(d, [](UIEventReceiver& r) { r.OnDragEnd(); });
        if (pressed) Notify(pressed, [](UIEventReceiver& r) { r.OnPress(false); });
        // A click needs a real release, not a cancel, over the same object that was pressed, and
        // no drag in between.
        const bool click = phase == Phase::Ended && t.clickNotification != ClickNotification::None && pressed &&
                           t.current.get() == pressed && !pressed->isDestroying();
        // Cleared before the click goes out, so IsPressed(), isDragging() and touchCount() no
        // longer count this touch inside click handlers.
        t.pressStarted = false;
        t.dragStarted = false;
        if (click) {
            Notify(pressed, [](UIEventReceiver& r) { r.OnClick(); });
            onClick.Raise(pressed);
        }
        t.pressed = nullptr;
        t.dragged = nullptr;
        if (t.isMouse) SetHovered(Raycast(t.pos));
    }
}

void UICamera::ProcessInput() {
    bool back = gBackQueued;
    gBackQueued = false;
    if (gSource) gSource(gQueue, back);
    // Recorded before the camera check, so the back key works even with no camera enabled.
    if (back) gBackFrame = Time::frameCount();
    UICamera* cam = current();
    if (!cam) {
        // Dropped rather than kept, or old touches would be replayed once a camera is enabled.
        gQueue.clear();
        return;
    }
    std::vector<UITouchEvent> events;
    // Handlers may queue events during the loop; after the swap those land in gQueue and wait for
    // the next call, leaving this list untouched.
    events.swap(gQueue);
    for (const UITouchEvent& e : events) {
        // Drops only the extra finger's Began. Its later events find pressStarted false and send
        // nothing.
        if (!cam->allowMultiTouch && !e.isMouse && e.phase == UITouchEvent::Phase::Began && touchCount() > 0) continue;
        const int id = e.isMouse ? kMouseId : e.id;
        auto [it, fresh] = gTouches.try_emplace(id);
        MouseOrTouch& t = it->second;
        if (fresh || e.phase == UITouchEvent::Phase::Began) {
            t.id = id;
            t.isMouse = e.isMouse;
            // Gives a pointer first seen in mid-move a delta of zero instead of a jump from the
            // origin.
            if (fresh) t.pos = e.position;
        }
        t.lastPos = t.pos;
        t.pos = e.position;
        t.delta = e.phase == UITouchEvent::Phase::Began ? Vector2{} : t.pos - t.lastPos;
        ProcessTouch(t, e.phase);
        const bool up = e.phase == UITouchEvent::Phase::Ended || e.phase == UITouchEvent::Phase::Canceled;
        // Erased only after ProcessTouch, which works on a reference into the map. The mouse entry
        // stays, since hovering and the next delta need its last position.
        if (up && !e.isMouse) gTouches.erase(id);
    }
}

void UICamera::ResetState() {
    gTouches.clear();
    gQueue.clear();
    gSource = nullptr;
    gBackQueued = false;
    gBackFrame = gBackConsumedFrame = -1;
    gHovered = nullptr;
    gSelected = nullptr;
    currentTouch = nullptr;
    currentTouchID = INT_MIN;
    onClick.Clear();
    gCameras.clear();
}

void UICamera::OnEnable() {
    UIKit::EnsureInstalled();
    gCameras.push_back(this);
}

void UICamera::OnDisable() { std::erase(gCameras, this); }
