#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/BoundCall.h"

class Button;

/// The in-race options panel's two tabs. The tab in use is the one whose button does not take
/// clicks; the panel always opens on the first.
class OptionsIngame : public Behaviour {
public:
    Ref<Button> button1, button2;
    Ref<GameObject> panel1, panel2;
    /// The click callbacks it adds to the tab buttons while enabled.
    BoundCall onButton1Click, onButton2Click;

    /// First tab: button1 not interactable, button2 interactable, panel2 hidden, panel1 shown.
    void OnButton1();
    /// Second tab: the mirror image.
    void OnButton2();
    bool takesStepCallbacks() const override { return false; }

protected:
    /// Registers both callbacks, then OnButton1.
    void OnEnable() override;
    /// Removes both callbacks.
    void OnDisable() override;

private:
    void Show(Button* current, Button* other, GameObject* shown, GameObject* hidden);
};
