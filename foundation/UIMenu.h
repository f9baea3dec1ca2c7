#pragma once
#include "engine/core/Behaviour.h"

class MenuGoBackButton;

/// Keeps a window's back button locked for half a second after the window wakes.
class UIMenu : public Behaviour {
public:
    MenuGoBackButton* backButton = nullptr;
    void Click();
    void ClickBackButton(float delay);
    void SetBackButtonInteractible(bool v);
    bool takesStepCallbacks() const override { return false; }

protected:
    void Awake() override;
};
