#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Button;
class GameObject;
class Transform;

/// Locks a group of buttons for half a second after a click on one of them, so a double tap
/// cannot run two of their actions. Every click anywhere schedules the unlock.
class UIButtonsLocker : public Behaviour {
public:
    /// The buttons under the locker's object, inactive ones included (collected when enabled).
    std::vector<Ref<Button>> butonlar;

    /// Sets every button's enabled state.
    void Enable(bool enable);
    /// Handler of the kit's global click: locks when the click is in the group, then unlocks 0.5 s later.
    void Clicked(GameObject* go);
    void AutoEnable() { Enable(true); }

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Transform* cachedTransform();
    Ref<Transform> trans_;
};
