#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Button;
class LicenseCourseDetailWindow;
class LicenseCourseObj;
class TextLabel;

/// One course in the detail window's list: the course's number, the best cup the player holds
/// (one icon at most), a lock when it cannot be chosen yet and a marker when it is the chosen one.
class LicenseCourseButton : public Behaviour {
public:
    Ref<GameObject> gold, silver, bronze;
    Ref<GameObject> selected;
    Ref<TextLabel> title;
    Ref<GameObject> locked;
    Ref<Button> m_button;
    Ref<LicenseCourseObj> course;
    Ref<LicenseCourseDetailWindow> m_manager;

    /// The kit button on this object.
    Button* button();
    /// The detail window among the parents.
    LicenseCourseDetailWindow* manager();

    /// Binds the course; the current one is selected, any other refreshed and deselected.
    void Set(LicenseCourseObj* m_course, bool isInteractible, bool isCurrent);
    void Select();
    void Deselect();
    /// Shows the course's number and the best cup held.
    void Refresh();
    /// The lock shows exactly when the button cannot be pressed.
    void SetInteractible(bool active);
    /// The selected course only drops its lock; another becomes the window's selection.
    void OnClick();
    void OnCourseSelected(LicenseCourseObj* c);

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
