#pragma once
#include "engine/core/Behaviour.h"

/// Steps back through the menu's window stack, on a click and on the back (Escape) key. The
/// key reaches one consumer per frame (see BackKey); a button on a window that is closing
/// leaves it to the window that opens. After a step the button rests 0.5 s.
class MenuGoBackButton : public Behaviour {
public:
    static constexpr float kRelockSeconds = 0.5f;

    bool interactible = true;
    /// Steps back unless the button is locked; then locks it for 0.5 s (real time).
    void OnClick();
    /// Locks the button for `seconds` of real time; enabling the button does not lift this lock.
    void LockFor(float seconds);
    /// Lifts every lock at once.
    void Unlock();
    /// The button takes clicks now.
    bool acceptsClicks() const;

protected:
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float lockedUntil_ = 0;
};
