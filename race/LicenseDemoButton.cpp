/*
 * Passes clicks to the detail window, looked up among the parents while unset.
 */
#include "race/LicenseDemoButton.h"

#include "race/LicenseCourseDetailWindow.h"

void LicenseDemoButton::OnClick() {
    if (!window) window = GetComponentInParent<LicenseCourseDetailWindow>();
    if (window) window->DemoButtonClicked();
}
