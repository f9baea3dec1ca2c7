#include "scenes/MenuSelectionBuilder.h"

#include "scenes/UIKit.h"

MenuSelectionWindows MenuSelectionBuilder::Build(const UIKit& kit, GameObject* windowsParent) {
    (void)kit, (void)windowsParent;
    return {};
}
