/*
 * Presents how a course ended: the sound, the time or crash mark, the three cups and the money
 * counting up. Open calls Fill before showing the window, because activation runs OnEnable, which
 * starts the count from the moneyCount that Fill stored. Close ends the sounds and the cup display
 * only if the window is open, while Hide does so in any state and deactivates the window directly.
 */
#include "race/LicenseCourseResultWindow.h"

#include "engine/ui/TextLabel.h"
#include "foundation/AudioController.h"
#include "foundation/CountToValue.h"
#include "foundation/Custom.h"
#include "foundation/GameData.h"
#include "foundation/LicenseCourse.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/MenuTree.h"
#include "race/LevelManager.h"
#include "race/LicenseResultCup.h"

namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Handed to the money counter as its formatter, so a value set directly and one counted up read
// the same.
std::string Money(int64_t amount) { return Custom::ToCurrency(amount); }

void CourseSounds(bool succeeded, bool failed) {
    if (AudioController* audio = AudioController::Instance) {
        audio->CourseSucceed(succeeded);
        audio->CourseFailed(failed);
    }
}

void HideCup() {
    if (LevelManager* lm = LevelManager::Instance) lm->HideCup();
}
}  // namespace

MenuTree* LicenseCourseResultWindow::menuTree() {
    if (!m_menuTree) m_menuTree = GetComponent<MenuTree>();
    return m_menuTree.get();
}

void LicenseCourseResultWindow::Open(LicenseCourseObj* obj) {
    if (obj) Fill(*obj);
    // Reopened before its close finished, the window stays active and is not enabled again.
    const bool wasActive = gameObject()->activeInHierarchy();
    if (MenuTree* tree = menuTree()) tree->Open(false);
    else gameObject()->SetActive(true);
    // OnEnable does not run for an object that was already active, so the count is started here.
    // In the other case OnEnable starts it, and an unconditional call would start it twice.
    if (wasActive) ShowMoney();
}

void LicenseCourseResultWindow::Fill(LicenseCourseObj& course) {
    LicenseCourseObj* obj = &course;
    if (AudioController* audio = AudioController::Instance) {
        if (obj->completed) audio->CourseSucceed(true);
        else audio->CourseFailed(true);
    }
    if (title) title->setText(obj->licenseNameNo);
    // The time is hidden only for a crash without completion; a run that failed without crashing
    // still shows its time.
    const bool showTime = obj->completed || !obj->crashed;
    Show(scoreObj, showTime);
    if (showTime) {
        if (scoreSuccess) scoreSuccess->setText(obj->scoreTxt());
        if (scoreFailed) scoreFailed->setText(obj->scoreTxt());
    }
    Show(success, obj->completed);
    Show(crashed, obj->crashed);
    Show(failed, !obj->completed && !obj->crashed);

    LevelManager* lm = LevelManager::Instance;
    GameData* data = lm ? lm->Data.get() : nullptr;
    // An uncompleted run earns nothing, so the counter is zeroed at once and cannot keep the sum
    // of an earlier result.
    if (!obj->completed) {
        moneyCount = 0;
        if (money) money->SetValue(0, Money);
    } else {
        moneyCount = data ? data->money : 0;
    }
    const float own = data ? data->ModeScore() : obj->score;
    const LicenseCourse* c = obj->course;
    // A cup that was won shows the player's own time, any other the time it requires. With a gold
    // time of 30 and a run of 28.5 that won gold, the cup shows 28.5; had gold been missed, it
    // would show 30. Without course data a missed cup shows 0.
    if (goldCup) goldCup->Set(obj->WonGoldCup() ? own : c ? c->goldCupScore : 0, obj->WonGoldCup());
    if (silverCup) silverCup->Set(obj->WonSilverCup() ? own : c ? c->silverCupScore : 0, obj->WonSilverCup());
    if (bronzeCup) bronzeCup->Set(obj->WonBronzeCup() ? own : c ? c->bronzeCupScore : 0, obj->WonBronzeCup());
}

void LicenseCourseResultWindow::OnEnable() { ShowMoney(); }

void LicenseCourseResultWindow::ShowMoney() {
    if (!money) return;
    // Zero or less is written directly, since there is nothing to count up to.
    if (moneyCount <= 0) money->SetValue(0, Money);
    else money->StartCounting(moneyCount, kMoneyDelay, Money);
}

bool LicenseCourseResultWindow::isOpen() const {
    if (const MenuTree* tree = GetComponent<MenuTree>()) return tree->isOpen();
    return gameObject()->activeSelf();
}

void LicenseCourseResultWindow::Close() {
    if (!isOpen()) return;
    // Both flags go off together because the result may have started either sound.
    CourseSounds(false, false);
    if (MenuTree* tree = menuTree()) tree->Close(true);
    else gameObject()->SetActive(false);
    HideCup();
}

void LicenseCourseResultWindow::Hide() {
    CourseSounds(false, false);
    HideCup();
    gameObject()->SetActive(false);
}
