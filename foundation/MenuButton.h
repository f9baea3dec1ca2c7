#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/MenuWindow.h"

class MenuNode;
class WindowUI;

/// A button that navigates to a window after a short press animation and locks itself against
/// double clicks. Subclasses replace the click (mode, season, unlock buttons). The scene binds
/// the object's kit button to OnClick.
class MenuButton : public Behaviour {
public:
    Ref<WindowUI> windowUI;
    MenuWindow window;
    MenuNode* node = nullptr;
    bool isInteractible = true;

    virtual void OnClick();
    void SetInteractible(bool v) { isInteractible = v; }
    void SetProperties(const MenuWindow& w, MenuNode* n) {
        window = w;
        node = n;
    }
    bool takesStepCallbacks() const override { return false; }

protected:
    /// Wake hook: takes the window from `windowUI`, finds the tile.
    void Awake() override;
    void OnEnable() override;
    /// The press routine of the base click.
    Routine Press();
};
