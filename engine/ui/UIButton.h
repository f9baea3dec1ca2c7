#pragma once
#include <string>
#include <vector>

#include "engine/ui/EventDelegate.h"
#include "engine/ui/UIButtonColor.h"

/// A clickable widget: tints like UIButtonColor (and can swap sprites by state) and runs its
/// onClick list when clicked while enabled. UICamera::onClick reports every click globally.
class UIButton : public UIButtonColor {
public:
    /// The button whose onClick list runs right now (null otherwise).
    static UIButton* current;
    std::vector<EventDelegate> onClick;
    /// Sprite names per state for a UISprite target (empty: no swap).
    std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;

    void OnClick() override;

protected:
    void OnStateChanged(State s, bool instant) override;
};
