// The licence window over the shipped licences and a real profile: locks on the licence before,
// the course counts and marks, the course a click starts, the garage's licence badge and the
// licence entry's pulse.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/LicenseCourse.h"
#include "foundation/Vehicle.h"
#include "frontend/LicenseLockedUI.h"
#include "frontend/LicenseMapButton.h"
#include "scenes/UIKit.h"
#include "tests/frontend/SelectionFixture.h"

namespace {
// The tests set course progress through the inherited helpers, show a window, then read the tiles
// that result or click one and look at what the manager started. Progress lives in two places, the
// profile's userLicenses and the completed marks in the licence database, so a test that starts
// over clears both before it passes courses again. The window is shown after the progress is in
// place, since the tiles are judged against that state. The badge test builds its own object
// instead and wakes it by switching it on.
class LicenseSelectionTest : public SelectionFixture {
protected:
    GameObject* Tile(VehicleClass c) {
        // Indexed by the enum's value, so the order here must follow VehicleClass, and a new class
        // needs its name at the matching place.
        static const char* names[] = {"Rally2WD", "GroupB", "Crossover", "Rally4WD"};
        GameObject* t = Find(w.licenses, std::string("LicenseTile_") + names[static_cast<int>(c)]);
        // A missing tile is recorded as a failure and null is still returned, because a fatal
        // assert cannot be used in a function that returns a value.
        EXPECT_NE(t, nullptr);
        return t;
    }
    std::string Count(VehicleClass c) { return Part(Tile(c), "CourseCount")->GetComponent<TextLabel>()->text(); }
    int Courses(VehicleClass c) { return static_cast<int>(gm->licenseDB()->FindLicense(c)->courses.size()); }
};
}  // namespace

TEST_F(LicenseSelectionTest, EachLicenceLocksBehindTheOneBeforeItUntilThatIsPassed) {
    // Three of five courses still leave the second licence locked, so partial progress must not
    // open it; the fifth course does.
    const struct {
        int firstPassed;  // courses of the first licence passed
        const char* firstCount;
        bool firstDone;
        bool secondLocked;
    } rows[] = {{0, "0/5", false, true}, {3, "3/5", false, true}, {5, "5/5", true, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.firstPassed);
        // Progress from the row before would otherwise add to this one, so both stores are emptied
        // before PassCourses fills them again.
        gm->userLicenses.clear();
        gm->licenseDB()->ClearCompleted();
        PassCourses(VehicleClass::Rally2WD, r.firstPassed);
        Show(w.licenses);
        GameObject* first = Tile(VehicleClass::Rally2WD);
        GameObject* second = Tile(VehicleClass::GroupB);
        EXPECT_FALSE(Shown(first, "Locked")) << "the first licence is never locked";
        EXPECT_FLOAT_EQ(BodyAlpha(first), 1.0f);
        EXPECT_EQ(Count(VehicleClass::Rally2WD), r.firstCount);
        EXPECT_EQ(Shown(first, "Success"), r.firstDone) << "passed mark";
        EXPECT_EQ(Shown(first, "Go"), !r.firstDone) << "go marker";
        EXPECT_EQ(Shown(second, "Locked"), r.secondLocked);
        // A locked tile is dimmed to a quarter of its opacity, an open one is drawn in full.
        EXPECT_FLOAT_EQ(BodyAlpha(second), r.secondLocked ? 0.25f : 1.0f);
        // Unlocked without any record of its own: nothing finished yet.
        EXPECT_EQ(Count(VehicleClass::GroupB), "0/" + std::to_string(Courses(VehicleClass::GroupB)));
        EXPECT_EQ(Part(second, "Name")->GetComponent<TextLabel>()->text(), "A");
    }
}

TEST_F(LicenseSelectionTest, ClickStartsTheNextCourseAndAPassedLicenceFromItsFirst) {
    License* first = gm->licenseDB()->FindLicense(VehicleClass::Rally2WD);
    // Indexes count from zero: with 3 courses passed (0, 1 and 2) the next is 3. With 5 passed
    // there is no next one, so the click starts again at 0.
    const struct {
        int passed;
        int course;  // index of the course the click starts
    } rows[] = {{0, 0}, {1, 1}, {3, 3}, {5, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.passed);
        gm->userLicenses.clear();
        gm->licenseDB()->ClearCompleted();
        PassCourses(VehicleClass::Rally2WD, r.passed);
        Show(w.licenses);
        // Drops the licence and course that the previous row's click left in the manager, so the
        // checks below can be met by this click alone.
        gm->Reset();
        Click(Tile(VehicleClass::Rally2WD));
        EXPECT_TRUE(gm->isLicenseMode());
        EXPECT_EQ(gm->currentLicense(), first);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(gm->currentLicenseCourse(), nullptr);
        EXPECT_EQ(gm->currentLicenseCourse()->index, r.course);
    }
}

TEST_F(LicenseSelectionTest, LockedTileIgnoresClicks) {
    // No course is passed in this test, so GroupB is still behind Rally2WD and its click must
    // leave both the licence and the mode unset.
    Show(w.licenses);
    Click(Tile(VehicleClass::GroupB));
    EXPECT_EQ(gm->currentLicense(), nullptr);
    EXPECT_FALSE(gm->isLicenseMode());
}

TEST_F(LicenseSelectionTest, GarageBadgeNamesTheCarsLicenceAndHidesForAClassWithout) {
    const Vehicle* car = gm->GetVehicleByInd(0);
    ASSERT_NE(car, nullptr);
    GameObject* go = GameObject::Create("LicenseLocked");
    // Kept inactive while the badge gets its fields, so that switching it on below finds the
    // picture, the label and the car callback in place.
    go->SetActive(false);
    auto* badge = go->AddComponent<LicenseLockedUI>();
    badge->licenseBg = UIKit().Image("Bg", go, "license_b", 0, 0, 64, 64);
    badge->licenseName = UIKit::Label("Name", go, "", 0, 0, 64, 30);
    badge->currentVehicle = [&] { return car; };
    go->SetActive(true);
    License* l = gm->licenseDB()->FindLicense(car->vehicleClass);
    EXPECT_EQ(badge->license, l);
    EXPECT_EQ(badge->licenseName->text(), l->licenseName);
    EXPECT_EQ(badge->licenseBg->color(), l->iconColor);
    EXPECT_EQ(badge->licenseBg->spriteName(), "license_b") << "the picture is not changed";

    // With the class gone from the database, switching the object off and on makes the badge look
    // its licence up again. It finds none and hides itself, which is why activeSelf is false right
    // after SetActive(true).
    gm->licenseDB()->licensesByClass.erase(car->vehicleClass);
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(badge->license, nullptr);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(LicenseSelectionTest, LicenceEntryPulsesWhileCoursesWait) {
    GameObject* entry = Find(w.modes, "ModeTile_LicenseMode");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->GetComponent<LicenseMapButton>(), nullptr);
    // Runs whole frames until the given game time has passed, so it may overshoot by part of a
    // frame, then returns the horizontal scale, where 1 means at rest.
    auto scaleAfter = [&](float seconds) {
        const double end = Time::time() + seconds;
        while (Time::time() < end) Frames(1);
        return entry->transform()->localScale().x;
    };
    // Every licence passed: nothing waits.
    for (VehicleClass c : {VehicleClass::Rally2WD, VehicleClass::GroupB, VehicleClass::Crossover, VehicleClass::Rally4WD})
        PassLicense(c);
    ASSERT_EQ(gm->WaitingLCoursesCount(), 0);
    Show(w.modes);
    // Two seconds lie beyond the 1.5 s check, so a resting scale here means that the check found
    // nothing waiting.
    EXPECT_FLOAT_EQ(scaleAfter(2.0f), 1.0f);
    // Hidden so that the next Show wakes the entry anew and its 1.5 s wait starts from the
    // beginning.
    w.modes->gameObject()->SetActive(false);

    gm->userLicenses.clear();
    gm->licenseDB()->ClearCompleted();
    ASSERT_GT(gm->WaitingLCoursesCount(), 0);
    Show(w.modes);
    EXPECT_FLOAT_EQ(scaleAfter(1.2f), 1.0f) << "the check waits 1.5 s";
    // 1.2 s and 0.6 s make 1.8 s since the window was shown, past the check, so the pulse must
    // have moved the scale.
    EXPECT_NE(scaleAfter(0.6f), 1.0f);
}
