#pragma once
#include <string>

#include "foundation/MenuButton.h"

/// A menu button named after a mode; its click is the plain menu button's.
class SelectGameModeButton : public MenuButton {
public:
    /// The mode's name (a label for the scene; no logic reads it).
    std::string mode;

    void OnClick() override { MenuButton::OnClick(); }
};
