/*
 * Fills and shows the window for a licence just passed, with the licence taken from the game
 * manager rather than from the course handed in. That course is kept solely so the back button can
 * return to it. Open starts the passed sound, and both Close and Hide stop it. Visibility goes
 * through the menu tree when the object has one, otherwise through the object's active flag.
 */
#include "race/LicenseFinishedWindow.h"

#include "engine/ui/TextLabel.h"
#include "foundation/AudioController.h"
#include "foundation/Custom.h"
#include "foundation/License.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/MenuTree.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/LicenseBonusWindow.h"
#include "race/LicenseUIManager.h"

namespace {
void PassedSound(bool play) {
    if (AudioController* audio = AudioController::Instance) audio->LicensePassed(play);
}
}  // namespace

MenuTree* LicenseFinishedWindow::menuTree() {
    if (!m_menuTree) m_menuTree = GetComponent<MenuTree>();
    return m_menuTree.get();
}

LicenseUIManager* LicenseFinishedWindow::manager() {
    if (!m_manager) m_manager = GetComponentInParent<LicenseUIManager>();
    return m_manager.get();
}

void LicenseFinishedWindow::Open(LicenseCourseObj* obj) {
    if (LevelManager* lm = LevelManager::Instance) lm->HideCup();
    lastCourse = obj;
    const License* license = GameManager::Instance ? GameManager::Instance->currentLicense() : nullptr;
    const std::string name = license ? license->licenseName : std::string();
    if (licenseName) licenseName->setText(Custom::GetLocalizeStr("You have passed License %rep_me0%!", name));
    if (MenuTree* tree = menuTree()) tree->Open(false);
    else gameObject()->SetActive(true);
    // Without a current licence the name is empty and every card goes off, even one whose own
    // licenseName was left empty.
    for (const LicenseCard& card : licenseCards)
        if (card.licenseCard) card.licenseCard->SetActive(!name.empty() && card.licenseName == name);
    if (bonusButton) bonusButton->SetActive(LicenseBonusWindow::BonusTemplate() != nullptr);
    PassedSound(true);
}

bool LicenseFinishedWindow::isOpen() const {
    if (const MenuTree* tree = GetComponent<MenuTree>()) return tree->isOpen();
    return gameObject()->activeSelf();
}

void LicenseFinishedWindow::Close() {
    // LicenseUIManager closes all its windows before opening one, so a window that is not showing
    // must ignore the call.
    if (!isOpen()) return;
    PassedSound(false);
    if (MenuTree* tree = menuTree()) tree->Close(true);
    else gameObject()->SetActive(false);
}

void LicenseFinishedWindow::Hide() {
    PassedSound(false);
    gameObject()->SetActive(false);
}

// The window does not close itself here: OpenCourseDetail closes the open windows before showing
// the detail window.
void LicenseFinishedWindow::BackButtonClicked() {
    if (LicenseUIManager* m = manager()) m->OpenCourseDetail(lastCourse.get());
}
