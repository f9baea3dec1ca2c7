#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuWindow.h"

class WindowUI;

/// A button that navigates to a window after a short press animation and locks itself against
/// double clicks. Subclasses replace the click (mode, season, unlock buttons). The scene binds
/// the object's kit button to OnClick.
class MenuButton : public Behaviour {
public:
    /// The press: scale, its duration and the pause before navigating (only with a tile).
    static constexpr float kPressScale = 0.95f;
    static constexpr float kPressTime = 0.2f;
    static constexpr float kPressWait = 0.3f;
    /// Seconds the button stays locked after navigating.
    static constexpr float kLockSeconds = 0.25f;

    Ref<WindowUI> windowUI;
    MenuWindow window;
    /// The tile this button belongs to (found on wake).
    Ref<MenuNode> node;
    bool isInteractible = true;

    /// Starts the press routine when the button takes clicks.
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
