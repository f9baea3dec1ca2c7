#pragma once
#include <memory>
#include <string>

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
    /// The title label; found among `menuTitleObj`'s children on wake when the scene left it empty.
    Ref<TextLabel> menuTitleLocalize;

    /// Shows or hides the title object.
    void ShowPopupHeader(bool show);
    /// Hides the title for an empty key, else puts the key into the title label.
    void SetMenuTitle(const std::string& localize_key);

protected:
    void Awake() override;
};
