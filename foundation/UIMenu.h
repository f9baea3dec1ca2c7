#pragma once
#include "engine/core/Behaviour.h"

class MenuGoBackButton;

/// Keeps a window's back button locked for half a second after the window wakes.
class UIMenu : public Behaviour {
public:
    static constexpr float kWakeLockSeconds = 0.5f;
    static constexpr float kDelayedClickSeconds = 0.5f;

    /// The first back button among the window's children, found on wake.
    MenuGoBackButton* backButton = nullptr;
    /// Unlocks the back button and clicks it.
    void Click();
    /// Clicks the back button 0.5 s later (real time) for a positive delay, else at once.
    void ClickBackButton(float delay);
    void SetBackButtonInteractible(bool v);
    bool takesStepCallbacks() const override { return false; }

protected:
    void Awake() override;
};
