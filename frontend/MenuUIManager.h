#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Cubemap;
class GameObject;
class MenuTree;
class TextLabel;

/// The menu scene's references: the reflection cubemap of the garage paint, the driving-assist
/// window, the main windows and the title.
class MenuUIManager : public Behaviour {
public:
    std::shared_ptr<Cubemap> cubemap;
    Ref<GameObject> assistWindow;
    Ref<MenuTree> mainMenu, garagePanel, eventsPanel, seasonsPanel;
    Ref<GameObject> menuTitleObj;
    Ref<TextLabel> menuTitleLocalize;

    void ShowPopupHeader(bool show);
    void SetMenuTitle(const std::string& localize_key);

protected:
    void Awake() override;
};
