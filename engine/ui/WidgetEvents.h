/*
 * Forwards each UI notification its object receives to a callback slot that outside code may
 * assign, passing the object itself first so that one handler can serve many objects. Get reuses
 * the component already on the object, so separate callers share the same slots.
 */
#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TouchReceiver.h"

/// Turns an object's UI notifications into callbacks that code outside the object can set:
/// `WidgetEvents::Get(go)->onClick = [](GameObject* g) { ... };`.
class WidgetEvents : public Behaviour, public TouchReceiver {
public:
    using VoidDelegate = std::function<void(GameObject*)>;
    using BoolDelegate = std::function<void(GameObject*, bool)>;
    using VectorDelegate = std::function<void(GameObject*, Vector2)>;
    using FloatDelegate = std::function<void(GameObject*, float)>;

    // A slot holds a single callback: assigning it replaces the previous one for every user of the
    // object. An empty slot drops the event.
    VoidDelegate onClick, onDragStart, onDragEnd;
    BoolDelegate onPress, onHover, onSelect;
    VectorDelegate onDrag;
    FloatDelegate onScroll;

    /// The listener on go, added when missing.
    static WidgetEvents* Get(GameObject* go) { return go->GetOrAddComponent<WidgetEvents>(); }

    // The test is needed because calling an empty std::function throws.
    void OnClick() override { if (onClick) onClick(gameObject()); }
    void OnPress(bool p) override { if (onPress) onPress(gameObject(), p); }
    void OnHover(bool h) override { if (onHover) onHover(gameObject(), h); }
    void OnSelect(bool s) override { if (onSelect) onSelect(gameObject(), s); }
    void OnDragStart() override { if (onDragStart) onDragStart(gameObject()); }
    void OnDrag(Vector2 d) override { if (onDrag) onDrag(gameObject(), d); }
    void OnDragEnd() override { if (onDragEnd) onDragEnd(gameObject()); }
    void OnScroll(float d) override { if (onScroll) onScroll(gameObject(), d); }
};
