#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/TouchReceiver.h"

class Button;
class GameObject;
class Panel;
class SnapToChild;
class Transform;

/// A page button of a paged scroll view: a click brings its page to the centre; the button of
/// the page in the centre is disabled.
class GoCenterOnChildButton : public Behaviour, public TouchReceiver {
public:
    /// The page this button stands for.
    Ref<Transform> window;
    /// The scroll view's centre-on-child, or none.
    Ref<SnapToChild> center;
    /// The scroll view's panel, sprung to the page when there is no centre-on-child.
    Ref<Panel> scrollViewPanel;
    Color normalColor = Color::white();
    Color hoverColor = Color::white();

    void OnClick() override;
    /// Centres `window` (the argument is ignored).
    void CenterOn(Transform* target);
    /// Handler of the centre-on-child's event: disabled exactly when `go` is this button's page.
    void OnCenter(GameObject* go);
    void Selected(bool isSelected);

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Button* button();
    Ref<Button> button_;
    bool colorsTaken_ = false;
};
