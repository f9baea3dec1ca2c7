/*
 * Lists the licence's courses as buttons, shows the details of the chosen one and starts it or its
 * demonstration. Open binds the list, stores the choice and fills the texts before the window is
 * shown. After that a click on a course button comes back through SelectCourse, which notifies the
 * buttons, stores the course in toBeSeleced and refreshes the texts. The go and demo buttons pass
 * that stored course to the level manager, so it has to be current before either is pressed.
 */
#include "race/LicenseCourseDetailWindow.h"

#include <algorithm>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/License.h"
#include "foundation/LicenseCourse.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/MenuTree.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/LicenseCourseButton.h"

namespace {
void SetText(const Ref<TextLabel>& label, const std::string& text) {
    if (label) label->setText(text);
}
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void Show(const Ref<TextLabel>& label, bool on) {
    if (label) label->gameObject()->SetActive(on);
}

// A course can be chosen when it is the chosen one, was played in this visit, or the course
// before it is completed.
bool Usable(const LicenseCourseObj& obj, const LicenseCourseObj* selected) {
    if (!obj.course) return false;
    // The chosen course is recognised by its index, so two separate objects for the same course
    // still match.
    if (selected && selected->course && selected->course->index == obj.course->index) return true;
    if (obj.played) return true;
    License* license = GameManager::Instance ? GameManager::Instance->currentLicense() : nullptr;
    const LicenseCourse* prev = license ? license->GetPrevCourse(obj.course->index) : nullptr;
    // Without a game manager, a licence or a previous course the answer is no, which leaves being
    // chosen or already played as the only ways in. A course never played opens as soon as the one
    // before it is completed.
    return prev && prev->completed;
}

bool IsSelected(const LicenseCourseObj& obj, const LicenseCourseObj* selected) {
    return obj.course && selected && selected->course && selected->course->index == obj.course->index;
}
}  // namespace

GridLayout* LicenseCourseDetailWindow::Grid() {
    if (!m_grid) m_grid = GetComponentInChildren<GridLayout>(true);
    return m_grid.get();
}

MenuTree* LicenseCourseDetailWindow::menuTree() {
    if (!m_menuTree) m_menuTree = GetComponent<MenuTree>();
    return m_menuTree.get();
}

void LicenseCourseDetailWindow::Open(LicenseCourseObj* obj) {
    // The choice reaches the buttons through Set here and not through the delegate, so buttons
    // that are not enabled, and therefore not subscribed, are marked too.
    CreateCourseList(obj);
    toBeSeleced = obj;
    ShowDetails(obj);
    if (MenuTree* tree = menuTree()) tree->Open(true);
    else gameObject()->SetActive(true);
}

void LicenseCourseDetailWindow::CreateCourseList(LicenseCourseObj* selected) {
    LevelManager* lm = LevelManager::Instance;
    std::vector<Ref<LicenseCourseObj>>* objs = lm ? lm->CurrentCourseObjs() : nullptr;
    GridLayout* grid = Grid();
    // Leaving before created is set means that a call made too early, without a course list or
    // grid, does not prevent a later one from building the buttons.
    if (!objs || !grid) return;
    if (!created) {
        created = true;
        int number = 0;
        for (const Ref<LicenseCourseObj>& obj : *objs) {
            // Null entries are counted as well, so names follow list positions: if the second of
            // three is null, the tiles are CourseTile_1 and CourseTile_3.
            ++number;
            if (!obj) continue;
            GameObject* go = Custom::CreateObject(courseButtonPrefab, grid->transform());
            if (go) go->setName("CourseTile_" + std::to_string(number));
            auto* button = go ? go->GetComponent<LicenseCourseButton>() : nullptr;
            if (button) button->Set(obj.get(), Usable(*obj, selected), IsSelected(*obj, selected));
        }
        grid->Reposition();
        return;
    }
    // The buttons and the course objects are paired as far as both lists reach.
    Transform* t = grid->transform();
    // With 5 buttons and 7 courses, n is 5: the first five pairs are rebound and no buttons are
    // added for the other two.
    const int n = std::min(t->childCount(), static_cast<int>(objs->size()));
    for (int i = 0; i < n; ++i) {
        LicenseCourseObj* obj = (*objs)[static_cast<size_t>(i)].get();
        auto* button = t->GetChild(i)->gameObject()->GetComponent<LicenseCourseButton>();
        if (obj && button) button->Set(obj, Usable(*obj, selected), IsSelected(*obj, selected));
    }
}

void LicenseCourseDetailWindow::ShowDetails(LicenseCourseObj* obj) {
    // A null course leaves the texts of the previous one in place.
    if (!obj) return;
    SetText(title, obj->licenseNameNo);
    const LicenseCourse* course = obj->course;
    if (course) {
        SetText(courseName, course->title);
        SetText(goldCupScore, Custom::Time2String(course->goldCupScore));
        SetText(silverCupScore, Custom::Time2String(course->silverCupScore));
        SetText(bronzeCupScore, Custom::Time2String(course->bronzeCupScore));
    }
    // The score and the description take turns: a played course shows its score, any other its
    // description. The passed mark needs both played and completed.
    if (obj->played) {
        Show(description, false);
        Show(success.get(), obj->completed);
        SetText(score, obj->scoreTxt());
        Show(score, true);
    } else {
        Show(score, false);
        SetText(description, obj->description());
        Show(description, true);
        Show(success.get(), false);
    }
}

void LicenseCourseDetailWindow::SelectCourse(LicenseCourseObj* obj) {
    Delegates::OnCourseSelected.Raise(obj);
    // A null course clears the choice here, while ShowDetails keeps the old texts.
    toBeSeleced = obj;
    ShowDetails(obj);
}

bool LicenseCourseDetailWindow::isOpen() const {
    if (const MenuTree* tree = GetComponent<MenuTree>()) return tree->isOpen();
    // Without a menu tree the object's own active flag decides, matching how Open and Close switch
    // it.
    return gameObject()->activeSelf();
}

void LicenseCourseDetailWindow::Close() {
    if (!isOpen()) return;
    if (MenuTree* tree = menuTree()) tree->Close(false);
    else gameObject()->SetActive(false);
}

void LicenseCourseDetailWindow::Hide() { gameObject()->SetActive(false); }

void LicenseCourseDetailWindow::GoButtonClicked() {
    // The stored course is passed on as it is, including null when nothing has been chosen.
    if (LevelManager* lm = LevelManager::Instance) lm->SelectAndStartCourse(toBeSeleced.get());
}

void LicenseCourseDetailWindow::DemoButtonClicked() {
    if (LevelManager* lm = LevelManager::Instance) lm->SelectAndWatchDemo(toBeSeleced.get());
}
