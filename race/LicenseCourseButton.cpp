/*
 * Keeps one list button's cup icon, lock and selection marker in step with its course. A click
 * goes to the detail window, which raises OnCourseSelected; the subscribed buttons then select or
 * deselect themselves by comparing that course with their own. The subscription lasts from
 * OnEnable to OnDisable, so a disabled button misses selections and depends on Set to be brought
 * up to date.
 */
#include "race/LicenseCourseButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Delegates.h"
#include "foundation/LicenseCourseObj.h"
#include "race/LicenseCourseDetailWindow.h"

namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

Button* LicenseCourseButton::button() {
    if (!m_button) m_button = GetComponent<Button>();
    return m_button.get();
}

LicenseCourseDetailWindow* LicenseCourseButton::manager() {
    if (!m_manager) m_manager = GetComponentInParent<LicenseCourseDetailWindow>();
    return m_manager.get();
}

void LicenseCourseButton::Set(LicenseCourseObj* m_course, bool isInteractible, bool isCurrent) {
    course = m_course;
    if (isCurrent) {
        Select();
    } else {
        Refresh();
        Deselect();
    }
    // This comes last because Select also makes the button pressable; the caller's isInteractible
    // has the final word.
    SetInteractible(isInteractible);
}

void LicenseCourseButton::Select() {
    Show(selected, true);
    SetInteractible(true);
    Refresh();
}

void LicenseCourseButton::Deselect() { Show(selected, false); }

void LicenseCourseButton::Refresh() {
    LicenseCourseObj* c = course.get();
    if (title && c) title->setText(c->licenseNameNo);
    const bool hasGold = c && c->hasGoldCup();
    // Each cup is masked by the better ones: a course holding both gold and silver shows only
    // gold.
    const bool hasSilver = c && !hasGold && c->hasSilverCup();
    const bool hasBronze = c && !hasGold && !hasSilver && c->hasBronzeCup();
    Show(gold, hasGold);
    Show(silver, hasSilver);
    Show(bronze, hasBronze);
}

void LicenseCourseButton::SetInteractible(bool active) {
    Show(locked, !active);
    Button* b = button();
    if (!b) return;
    // The button reads as disabled while its window is closed, so its hit box is set directly.
    if (HitBox* hit = GetComponent<HitBox>()) {
        hit->setEnabled(active);
        // The visible state changes only while the button is active and enabled; otherwise just
        // the hit box takes the new value.
        if (b->isActiveAndEnabled()) b->SetState(active ? ButtonTint::State::Normal : ButtonTint::State::Disabled, true);
    } else {
        b->setIsEnabled(active);
    }
}

void LicenseCourseButton::OnClick() {
    // The marker itself tells whether this course is chosen, and returning here keeps the
    // selection from being raised again.
    if (selected && selected->activeSelf()) {
        Show(locked, false);
        return;
    }
    if (LicenseCourseDetailWindow* window = manager()) window->SelectCourse(course.get());
}

void LicenseCourseButton::OnCourseSelected(LicenseCourseObj* c) {
    // Courses are compared by pointer. A null selection deselects the button even when it has no
    // course bound.
    if (c && c == course.get()) Select();
    else Deselect();
}

void LicenseCourseButton::OnEnable() { Delegates::OnCourseSelected.Subscribe(this, &LicenseCourseButton::OnCourseSelected); }

void LicenseCourseButton::OnDisable() { Delegates::OnCourseSelected.Unsubscribe(this, &LicenseCourseButton::OnCourseSelected); }
