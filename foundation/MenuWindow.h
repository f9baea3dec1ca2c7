#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class MenuTree;

/// A menu window as the scene describes it: its animated root (or none, then looked up on
/// `self`), the objects switched on and off while it is shown, and its pop-up flags. An absent
/// `objsToActive` differs from a present empty one (the back stack tells them apart).
struct MenuWindow {
    Ref<MenuTree> menuTree;
    Ref<GameObject> header;
    Ref<GameObject> self;
    std::optional<std::vector<Ref<GameObject>>> objsToActive;
    std::optional<std::vector<Ref<GameObject>>> objsToDeactive;
    bool isPopup = false;
    bool popupClose = false;
    /// Title key; "GARAGE" marks the garage window.
    std::string titleLocalizeKey;
};
