// The licence scene's windows on the real race UI: the course list and its locks, cups and
// selection, the course details, the result window's panels, cup rows and money, the
// licence-passed window's text and card, and the bonus car's window and claim.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Widget.h"
#include "foundation/CountToValue.h"
#include "foundation/Custom.h"
#include "foundation/LicenseCourse.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "race/LicenseBonusCar.h"
#include "race/LicenseBonusWindow.h"
#include "race/LicenseCourseButton.h"
#include "race/LicenseCourseDetailWindow.h"
#include "race/LicenseCourseResultWindow.h"
#include "race/LicenseFinishedWindow.h"
#include "race/LicenseResultCup.h"
#include "tests/race/LicenseFixture.h"

namespace {
using Mission = LicenseMissionType;
using LicenceWindow = LicenseUIManager::Window;
constexpr VehicleClass kClass = VehicleClass::Rally2WD;

bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
bool Shown(const Ref<TextLabel>& l) { return l && l->gameObject()->activeSelf(); }
std::string Text(const Ref<TextLabel>& l) { return l ? l->text() : std::string("<none>"); }

class LicenseWindowsTest : public LicenseFixture {
protected:
    LicenseCourseDetailWindow* Detail() const { return UI()->detailWindow.get(); }
    LicenseCourseResultWindow* Result() const { return UI()->resultWindow.get(); }

    /// The course tiles in list order.
    std::vector<LicenseCourseButton*> Tiles() const {
        std::vector<LicenseCourseButton*> out;
        Transform* grid = Detail()->Grid()->transform();
        for (int i = 0; i < grid->childCount(); ++i)
            out.push_back(grid->GetChild(i)->gameObject()->GetComponent<LicenseCourseButton>());
        return out;
    }
    static bool Usable(LicenseCourseButton* t) { return !Shown(t->locked) && t->button()->isEnabled(); }
    /// Which cup icon a tile shows: "gold", "silver", "bronze", "" (none) or "many".
    static std::string Cup(LicenseCourseButton* t) {
        const int n = Shown(t->gold) + Shown(t->silver) + Shown(t->bronze);
        if (n > 1) return "many";
        return Shown(t->gold) ? "gold" : Shown(t->silver) ? "silver" : Shown(t->bronze) ? "bronze" : "";
    }
    void RunSeconds(float seconds) {
        const double end = Time::time() + seconds;
        while (Time::time() < end) Frames(1);
    }
    /// A car of the catalogue that is not the default one.
    std::string OtherCar() const {
        for (const auto& v : gm->vehicleDB()->userVehicles())
            if (v && v->vehicle().vehicleId != gm->defaultVehicle()) return v->vehicle().vehicleId;
        return {};
    }
};
}  // namespace

// The first visit of a five-course licence: only the current course 1 can be chosen; it shows
// the description and its cup times, neither a score nor the passed mark.
TEST_F(LicenseWindowsTest, FirstVisitOffersOnlyTheFirstCourse) {
    LicenseObj* lic = AddLicense(kClass, "B", std::vector<Mission>(5, Mission::Drive));
    OpenScene(lic, 0);
    ASSERT_TRUE(Detail()->isOpen());
    const auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 5u);
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tiles[i]->gameObject()->name(), "CourseTile_" + std::to_string(i + 1));
        EXPECT_EQ(Text(tiles[i]->title), "B - " + std::to_string(i + 1));
        EXPECT_EQ(Usable(tiles[i]), i == 0);
        EXPECT_EQ(Shown(tiles[i]->selected), i == 0);
        EXPECT_EQ(Cup(tiles[i]), "");
    }
    EXPECT_EQ(Text(Detail()->title), "B - 1");
    EXPECT_EQ(Text(Detail()->courseName), "B course 1");
    EXPECT_TRUE(Shown(Detail()->description));
    EXPECT_EQ(Text(Detail()->description), "Drive to the box");
    EXPECT_FALSE(Shown(Detail()->score));
    EXPECT_FALSE(Shown(Detail()->success));
    EXPECT_EQ(Text(Detail()->goldCupScore), Custom::Time2String(kGold));
    EXPECT_EQ(Text(Detail()->silverCupScore), Custom::Time2String(kSilver));
    EXPECT_EQ(Text(Detail()->bronzeCupScore), Custom::Time2String(kBronze));
}

// Course 1 with gold and course 2 with silver: each tile shows only its best cup, course 3 is
// open because course 2 is completed, course 4 stays locked; the chosen course 2 shows its score
// and the passed mark instead of the description.
TEST_F(LicenseWindowsTest, PassedCoursesShowTheirCupAndOpenTheNextOne) {
    LicenseObj* lic = AddLicense(kClass, "B", std::vector<Mission>(5, Mission::Drive));
    gm->LicenseCoursePassed(kClass, 0, 9.0f, CupType::Gold, true);
    gm->LicenseCoursePassed(kClass, 1, 15.5f, CupType::Silver, true);
    OpenScene(lic, 1);
    const auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 5u);
    const struct {
        bool usable, selected;
        const char* cup;
    } want[] = {{true, false, "gold"}, {true, true, "silver"}, {true, false, ""}, {false, false, ""}, {false, false, ""}};
    for (size_t i = 0; i < tiles.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Usable(tiles[i]), want[i].usable);
        EXPECT_EQ(Shown(tiles[i]->selected), want[i].selected);
        EXPECT_EQ(Cup(tiles[i]), want[i].cup);
    }
    EXPECT_EQ(Text(Detail()->title), "B - 2");
    EXPECT_FALSE(Shown(Detail()->description));
    EXPECT_TRUE(Shown(Detail()->score));
    EXPECT_EQ(Text(Detail()->score), "00:15.500");
    EXPECT_TRUE(Shown(Detail()->success));
}

// A course played in this visit but failed stays usable and shows its score without the
// passed mark; an unplayed course whose previous one is not completed stays locked.
TEST_F(LicenseWindowsTest, AFailedCourseStaysUsableWithItsScore) {
    LicenseObj* lic = AddLicense(kClass, "B", std::vector<Mission>(3, Mission::Drive));
    OpenScene(lic, 1);
    EXPECT_FALSE(Usable(Tiles()[0])) << "course 1 was never played nor passed";
    objs[0]->SetVals(12.25f, false, CupType::Bronz, false, false);
    UI()->OpenCourseDetail(objs[1]);
    const auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 3u) << "the tiles are made once and reused";
    EXPECT_TRUE(Usable(tiles[0]));
    EXPECT_FALSE(Usable(tiles[2]));

    tiles[0]->button()->OnClick();
    EXPECT_EQ(Detail()->toBeSeleced.get(), objs[0]);
    EXPECT_TRUE(Shown(Detail()->score));
    EXPECT_EQ(Text(Detail()->score), "00:12.250");
    EXPECT_FALSE(Shown(Detail()->success));
    EXPECT_FALSE(Shown(Detail()->description));
}

// Choosing another course moves the marker and the details without closing the window; a
// locked tile does nothing; the chosen tile's click only drops its lock.
TEST_F(LicenseWindowsTest, ChoosingACourseMovesTheMarkerAndKeepsTheWindow) {
    LicenseObj* lic = AddLicense(kClass, "B", std::vector<Mission>(4, Mission::Drive));
    gm->LicenseCoursePassed(kClass, 0, 9.0f, CupType::Gold, true);
    OpenScene(lic, 1);
    Frames(60);
    auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 4u);

    tiles[0]->button()->OnClick();
    EXPECT_TRUE(Detail()->isOpen());
    EXPECT_EQ(UI()->open, LicenceWindow::CourseDetail);
    EXPECT_TRUE(Shown(tiles[0]->selected));
    EXPECT_FALSE(Shown(tiles[1]->selected));
    EXPECT_EQ(Detail()->toBeSeleced.get(), objs[0]);
    EXPECT_EQ(Text(Detail()->title), "B - 1");
    EXPECT_EQ(Text(Detail()->score), "00:09.000");

    tiles[3]->button()->OnClick();
    EXPECT_EQ(Detail()->toBeSeleced.get(), objs[0]) << "a locked course cannot be chosen";

    tiles[0]->locked->SetActive(true);
    tiles[0]->OnClick();
    EXPECT_FALSE(Shown(tiles[0]->locked));
    EXPECT_TRUE(Shown(tiles[0]->selected));
    EXPECT_EQ(Detail()->toBeSeleced.get(), objs[0]);

    // Go starts the chosen course and the windows leave.
    Transform* go = Detail()->transform()->Find("CourseGo");
    ASSERT_NE(go, nullptr);
    go->gameObject()->GetComponent<Button>()->OnClick();
    EXPECT_EQ(gm->currentLicenseCourse(), &lic->license.courses[0]);
    EXPECT_EQ(manager->currentCourseObj.get(), objs[0]);
    EXPECT_FALSE(UI()->gameObject()->activeSelf());
}

// The tiles and the course objects pair only as far as both lists reach: a course object
// more or a tile less changes nothing else.
TEST_F(LicenseWindowsTest, TheListPairsTilesAndCoursesWithinBothCounts) {
    LicenseObj* lic = AddLicense(kClass, "B", std::vector<Mission>(3, Mission::Drive));
    OpenScene(lic, 0);
    GameObject* extra = GameObject::Create("Extra course", manager->transform());
    manager->courseObjs.emplace_back(extra->AddComponent<LicenseCourseObj>());
    UI()->OpenCourseDetail(objs[0]);
    EXPECT_EQ(Tiles().size(), 3u);
    Object::DestroyImmediate(Tiles()[2]->gameObject());
    UI()->OpenCourseDetail(objs[1]);
    const auto tiles = Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    EXPECT_TRUE(Shown(tiles[1]->selected));
}

// Moving on when every course is completed selects no course; a licence passed in an earlier
// run opens the course list after its last course, not the licence-passed window.
TEST_F(LicenseWindowsTest, APassedLicenceGoesBackToTheCourseList) {
    LicenseObj* lic = AddLicense(kClass, "B", std::vector<Mission>(2, Mission::Drive));
    for (int i = 0; i < 2; ++i) gm->LicenseCoursePassed(kClass, i, 9.0f, CupType::Gold, true);
    OpenScene(lic, 1);
    ASSERT_TRUE(lic->license.completed);
    EXPECT_TRUE(manager->licenseFinishShown);
    manager->GoToNextCourse();
    EXPECT_EQ(gm->currentLicenseCourse(), &lic->license.courses[1]) << "nothing left to select";
    manager->LicensePassed();
    EXPECT_EQ(UI()->open, LicenceWindow::CourseDetail);
    EXPECT_TRUE(Detail()->isOpen());
    EXPECT_FALSE(UI()->licenseFinishedWindow->isOpen());
}

// The result window per outcome: the panel, the time, the cup rows (the won one with the own
// time, highlighted) and the money (counted only for a completed course).
TEST_F(LicenseWindowsTest, TheResultWindowShowsTheOutcome) {
    LicenseObj* lic = AddLicense(kClass, "B", {Mission::Drive});
    OpenScene(lic, 0);
    Start(0);
    ASSERT_NE(level->Data, nullptr);
    const float own = 17.25f;
    const struct Case {
        const char* name;
        bool wonCup, completed, crashed;
        CupType cup;
        int money;
        const char* panel;
        bool time;
        int highlighted;  // 0 gold, 1 silver, 2 bronze, -1 none
    } cases[] = {
        {"silver", true, true, false, CupType::Silver, 1500, "success", true, 1},
        {"failed by time", false, false, false, CupType::Bronz, 0, "failed", true, -1},
        {"crashed", false, false, true, CupType::Bronz, 0, "crashed", false, -1},
        {"completed without a cup", false, true, false, CupType::Bronz, 0, "success", true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        level->Data->lapTimer = own;
        level->Data->money = c.money;
        manager->CourseFinished(level->Data->ModeScore(), c.wonCup, c.cup, c.completed, c.crashed);
        LicenseCourseResultWindow* r = Result();
        ASSERT_TRUE(r->isOpen());
        EXPECT_EQ(Text(r->title), "B - 1");
        EXPECT_EQ(Shown(r->success), std::string(c.panel) == "success");
        EXPECT_EQ(Shown(r->failed), std::string(c.panel) == "failed");
        EXPECT_EQ(Shown(r->crashed), std::string(c.panel) == "crashed");
        EXPECT_EQ(Shown(r->scoreObj), c.time);
        if (c.time) EXPECT_EQ(Text(r->scoreSuccess), Custom::Time2String(level->Data->ModeScore()));
        LicenseResultCup* rows[] = {r->goldCup.get(), r->silverCup.get(), r->bronzeCup.get()};
        const float thresholds[] = {kGold, kSilver, kBronze};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i]->isSelected, i == c.highlighted);
            EXPECT_EQ(Text(rows[i]->score),
                      Custom::Time2String(i == c.highlighted ? level->Data->ModeScore() : thresholds[i]));
        }
        EXPECT_EQ(r->moneyCount, c.completed ? c.money : 0);
        RunSeconds(LicenseCourseResultWindow::kMoneyDelay + r->money->duration + 0.6f);
        EXPECT_EQ(Text(r->money->label), Custom::ToCurrency(c.completed ? c.money : 0));
        UI()->Hide();
    }
}

// The money starts counting 0.3 s after the window shows and reaches the amount; the won
// cup's highlight blinks five times and stays lit, the others stay dark.
TEST_F(LicenseWindowsTest, TheMoneyCountsUpAndTheWonCupBlinks) {
    LicenseObj* lic = AddLicense(kClass, "B", {Mission::Drive});
    OpenScene(lic, 0);
    Start(0);
    ASSERT_NE(level->Data, nullptr);
    level->Data->lapTimer = 15;
    level->Data->money = 2400;
    manager->CourseFinished(level->Data->ModeScore(), true, CupType::Silver, true, false);
    LicenseCourseResultWindow* r = Result();
    Widget* silver = r->silverCup->selected.get();
    const double opened = Time::time();
    double firstCount = -1;
    int blinks = 0;
    float last = silver->alpha();
    while (Time::time() - opened < 3.5) {
        Frames(1);
        if (firstCount < 0 && r->money->score > 0) firstCount = Time::time() - opened;
        const float a = silver->alpha();
        if (last > 0.2f && a < 0.2f) ++blinks;
        last = a;
        EXPECT_FLOAT_EQ(r->goldCup->selected->alpha(), 0.0f);
        EXPECT_FLOAT_EQ(r->bronzeCup->selected->alpha(), 0.0f);
    }
    EXPECT_GE(firstCount, LicenseCourseResultWindow::kMoneyDelay);
    EXPECT_LT(firstCount, LicenseCourseResultWindow::kMoneyDelay + 0.2);
    EXPECT_EQ(r->money->score, 2400);
    EXPECT_EQ(Text(r->money->label), Custom::ToCurrency(2400));
    EXPECT_EQ(blinks, LicenseResultCup::kBlinks);
    EXPECT_FLOAT_EQ(silver->alpha(), LicenseResultCup::kBright);
}

// Licence B's passed window names B and shows only B's card; back returns to the course list.
// Without a bonus car the bonus button is hidden and the bonus window does not open.
TEST_F(LicenseWindowsTest, ThePassedWindowNamesTheLicenceAndShowsItsCard) {
    AddLicense(VehicleClass::Rally4WD, "A", {Mission::Drive});
    LicenseObj* lic = AddLicense(kClass, "B", {Mission::Drive});
    OpenScene(lic, 0);
    manager->LicensePassed();
    LicenseFinishedWindow* f = UI()->licenseFinishedWindow.get();
    ASSERT_TRUE(f->isOpen());
    EXPECT_EQ(Text(f->licenseName), "You have passed License B!");
    int shown = 0;
    for (const auto& card : f->licenseCards) {
        SCOPED_TRACE(card.licenseName);
        EXPECT_EQ(Shown(card.licenseCard), card.licenseName == "B");
        shown += Shown(card.licenseCard);
    }
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(Shown(f->bonusButton)) << "licence B names no bonus car";
    UI()->OpenLicenseBonus();
    EXPECT_TRUE(f->isOpen());
    EXPECT_EQ(UI()->open, LicenceWindow::LicenseFinish);

    f->BackButtonClicked();
    EXPECT_EQ(UI()->open, LicenceWindow::CourseDetail);
    EXPECT_EQ(Detail()->toBeSeleced.get(), objs[0]);
    EXPECT_FALSE(f->isOpen());
}

// The bonus window shows the licence's car (one display however often it opens) and its name;
// the claim adds the car as the current one and leaves for the menu, once.
TEST_F(LicenseWindowsTest, ClaimingTheBonusCarMakesItCurrentOnce) {
    const std::string car = OtherCar();
    ASSERT_FALSE(car.empty());
    LicenseObj* lic = AddLicense(kClass, "B", {Mission::Drive}, car);
    OpenScene(lic, 0);
    manager->LicensePassed();
    LicenseFinishedWindow* f = UI()->licenseFinishedWindow.get();
    EXPECT_TRUE(Shown(f->bonusButton));
    LicenseBonusWindow* b = UI()->licenseBonusWindow.get();
    for (int i = 0; i < 2; ++i) {
        UI()->OpenLicenseBonus();
        Frames(1);
    }
    ASSERT_TRUE(b->isOpen());
    EXPECT_FALSE(f->isOpen());
    EXPECT_EQ(b->bonusCarParent->gameObject()->GetComponentsInChildren<LicenseBonusCar>(true).size(), 1u);
    const Vehicle* v = gm->GetVehicleById(car);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Text(b->carNameLabel), v->brand + " " + v->model);
    EXPECT_EQ(b->bonusVehicle, v);
    EXPECT_TRUE(Shown(b->stage));

    gm->vehicleInventory.currentVehicleId = gm->defaultVehicle();
    b->ClaimButton();
    EXPECT_NE(gm->GetUserVehicleById(car), nullptr);
    EXPECT_EQ(gm->vehicleInventory.currentVehicleId, car);
    gm->vehicleInventory.currentVehicleId = gm->defaultVehicle();
    b->ClaimButton();
    EXPECT_EQ(gm->vehicleInventory.currentVehicleId, gm->defaultVehicle()) << "the claim acts once";
}

// The demonstration button replays the chosen course's recorded run.
TEST_F(LicenseWindowsTest, TheDemoButtonPlaysTheRecordedRun) {
    LicenseObj* lic = AddLicense(kClass, "B", {Mission::Drive});
    lic->license.courses[0].replayData = Demo(0, 3);
    OpenScene(lic, 0);
    Transform* demo = Detail()->transform()->Find("CourseDemo");
    ASSERT_NE(demo, nullptr);
    demo->gameObject()->GetComponent<Button>()->OnClick();
    ASSERT_NE(level->Player, nullptr);
    EXPECT_TRUE(level->Player->demo);
    EXPECT_FALSE(UI()->gameObject()->activeSelf());
    Frames(2);
    Go();
    Frames(100);  // 2 s of the run at 10 m/s
    EXPECT_GT(level->CarTransform()->position().z - StartOf(0).z, 10.0f) << "the car follows the recorded run";
}
