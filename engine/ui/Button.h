#pragma once
#include <string>
#include <vector>

#include "engine/ui/BoundCall.h"
#include "engine/ui/ButtonTint.h"

/// A clickable widget: tints like ButtonTint (and can swap sprites by state) and runs its
/// onClick list when clicked while enabled. TouchRouter::onClick reports every click globally.
class Button : public ButtonTint {
public:
    /// The button whose onClick list runs right now (null otherwise).
    static Button* current;
    std::vector<BoundCall> onClick;
    /// Sprite names per state for a Sprite target (empty: no swap).
    std::string normalSprite, hoverSprite, pressedSprite, disabledSprite;

    void OnClick() override;

protected:
    void OnStateChanged(State s, bool instant) override;
};
