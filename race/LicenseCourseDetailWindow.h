#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class GridLayout;
class LicenseCourseObj;
class MenuTree;
class Prefab;
class TextLabel;

/// The licence scene's course window: the courses as a list of buttons, the chosen course's
/// texts, cup times and the player's time, and the go and demonstration buttons.
class LicenseCourseDetailWindow : public Behaviour {
public:
    const Prefab* courseButtonPrefab = nullptr;
    Ref<GameObject> success;  // the passed mark
    Ref<TextLabel> title, courseName, score, description;
    Ref<TextLabel> goldCupScore, silverCupScore, bronzeCupScore;
    Ref<GridLayout> m_grid;
    Ref<MenuTree> m_menuTree;
    Ref<LicenseCourseObj> toBeSeleced;  // the course go and demo start
    bool created = false;

    /// The grid among the descendants, found on first use.
    GridLayout* Grid();
    /// The window's menu tree, found on first use.
    MenuTree* menuTree();

    /// Lists the courses with `obj` chosen, fills its details and opens the window.
    void Open(LicenseCourseObj* obj);
    /// Creates the course buttons once, then rebinds them in order.
    void CreateCourseList(LicenseCourseObj* selected);
    void ShowDetails(LicenseCourseObj* obj);
    /// Moves the selection to `obj` (every course button follows) and shows its details.
    void SelectCourse(LicenseCourseObj* obj);
    /// Closes while shown (animated with a menu tree).
    void Close();
    /// Deactivates the window at once.
    void Hide();
    /// The window is open and not on its way out.
    bool isOpen() const;
    void GoButtonClicked();
    void DemoButtonClicked();

    bool takesStepCallbacks() const override { return false; }
};
