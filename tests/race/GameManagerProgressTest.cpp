// The game manager's money, garage, career and licence operations, on a manager started with
// the shipped content and a profile in a directory of the test's own. What an operation saves
// is read back from the files by a store of its own, as the next start would read them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/save/SaveStore.h"
#include "foundation/CareerDB.h"
#include "foundation/Delegates.h"
#include "foundation/License.h"
#include "foundation/LicenseDB.h"
#include "foundation/Season.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/race/ManagerFixture.h"

namespace {
namespace fs = std::filesystem;

// Each test can check a result twice: in the manager's members, and in the files through a fresh
// store. The finance listener adds a third view, what was announced.
class GameManagerProgressTest : public EngineFixture {
protected:
    // Being a member, it exists before SetUp starts the manager and goes only after TearDown has
    // ended, so the directory is there for the whole life of the manager.
    TestDataDirectory data;
    GameManager* gm = nullptr;
    // Announcements counted since the last reset. Tests set it to 0 right before the operation,
    // after the set-up steps, so that only the operation counts.
    int financeEvents = 0;
    // The currencies announced, in order of arrival.
    std::vector<PriceType> financeTypes;

    void SetUp() override {
        EngineFixture::SetUp();
        gm = CreateManagerWithShippedContent();
        // The manager gets one frame to start before it is asked whether it is ready. The listener
        // below is added only after that, so start-up is not counted.
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        // The fixture's address is the key of the subscription, and TearDown needs the same key to
        // remove it.
        Delegates::OnFinanceChanged.Subscribe(this, [this](PriceType t) {
            ++financeEvents;
            financeTypes.push_back(t);
        });
    }
    // The delegate is static and would outlive the test, and the lambda holds the fixture's
    // address, so it is removed first. The engine goes last, in the reverse order of SetUp.
    void TearDown() override {
        Delegates::OnFinanceChanged.Unsubscribe(this);
        GameContent::ResetState();
        EngineFixture::TearDown();
    }

    // Returns the catalogue's own car, not a copy, so a test that changes its price or colours
    // changes what the manager reads. An unknown id throws from at() and fails the test there.
    Vehicle* Car(const std::string& id) { return gm->vehicleDB()->vehiclesById.at(id); }
    /// The records as the files hold them (a store of its own on the directory).
    UserFinance DiskFinance() {
        // The start value of -1 is a balance no test here expects, so a record that could not be
        // read shows up as a mismatch instead of passing as 0.
        UserFinance f{-1, -1};
        SaveStore(data.path()).Load(UserBase::kFinanceKey, f);
        return f;
    }
    VehicleInventory DiskInventory() {
        VehicleInventory v;
        // A marker for a record that was not read: an empty id would not do, since a saved
        // inventory with no current car holds exactly that.
        v.currentVehicleId = "<no file>";
        SaveStore(data.path()).Load(UserBase::kVehiclesKey, v);
        return v;
    }
    // Keeps the order of the inventory, so comparing two lists also checks that a new car was put
    // at the end.
    static std::vector<std::string> Ids(const VehicleInventory& inv) {
        std::vector<std::string> ids;
        for (const auto& v : inv.vehicles) ids.push_back(v.vehicleId);
        return ids;
    }
    // Writes the balance to memory and to disk, so both start equal and a later difference comes
    // from the operation under test.
    void Money(int money, int gold) {
        gm->finance = UserFinance(money, gold);
        gm->SaveLocalFinance();
    }
};

// Each row starts from its own balance and makes one call. The amount is taken as it is: 200 less
// 500 gives -300, and that negative balance is what gets saved.
TEST_F(GameManagerProgressTest, UpdateMoneyChangesOneCurrencySavesAndAnnouncesEveryCall) {
    // A number cast into the enum to stand for neither currency. The call must still save the
    // unchanged balance and announce this very value.
    const PriceType other = static_cast<PriceType>(7);
    const struct {
        int money, gold, amount;
        PriceType type;
        Operation op;
        int wantMoney, wantGold;
    } cases[] = {
        {200, 5, 500, PriceType::Money, Operation::Sub, -300, 5},  // no lower bound
        {200, 5, 0, PriceType::Gold, Operation::Equal, 200, 0},
        {200, 5, 0, PriceType::Money, Operation::Equal, 0, 5},
        {200, 5, 40, PriceType::Gold, Operation::Add, 200, 45},
        {200, 5, 40, other, Operation::Add, 200, 5},  // neither currency: nothing changes
        {200, 5, 40, PriceType::Money, static_cast<Operation>(9), 200, 5},
    };
    for (const auto& c : cases) {
        Money(c.money, c.gold);
        // Money() has just written the starting balance. Without this removal, the rows that
        // change nothing would find 200 and 5 on disk even if UpdateMoney had saved nothing.
        fs::remove(SaveStore(data.path()).PathOf(UserBase::kFinanceKey));
        financeTypes.clear();
        gm->UpdateMoney(c.amount, c.type, c.op);
        // The rows have no names, so the label is built from amount, type and operation as
        // numbers.
        const std::string label = std::to_string(c.amount) + "/" + std::to_string(static_cast<int>(c.type)) + "/" +
                                  std::to_string(static_cast<int>(c.op));
        EXPECT_EQ(gm->finance.money, c.wantMoney) << label;
        EXPECT_EQ(gm->finance.gold, c.wantGold) << label;
        const UserFinance disk = DiskFinance();
        EXPECT_EQ(disk.money, c.wantMoney) << label << ": saved";
        EXPECT_EQ(disk.gold, c.wantGold) << label << ": saved";
        // Exactly one announcement per call. It is an ASSERT because the next line reads element
        // 0.
        ASSERT_EQ(financeTypes.size(), 1u) << label;
        EXPECT_EQ(financeTypes[0], c.type) << label;
    }
}

// The rows sit on both sides of each limit: with a price of 18000, a balance of 17999 is refused
// and one of 18000 is accepted and leaves 0. A refusal must leave balance, inventory and both
// files as they were.
TEST_F(GameManagerProgressTest, UnlockVehiclePaysOnlyForACatalogueCarNotOwnedAndAffordable) {
    // Its price of 10 is far below the 50000 in its row, so lack of money cannot be the reason for
    // the refusal.
    Vehicle unknown;  // a car the catalogue does not hold
    unknown.vehicleId = "NoSuchCar";
    unknown.price = 10;
    // A copy with the catalogue car's id, so only its price type sets it apart. Its refusal shows
    // that the price type is read from the car passed in and not from the catalogue entry of that
    // id.
    Vehicle otherType = *Car("KovanRook");
    otherType.priceType = static_cast<PriceType>(5);
    // Fixes the price the two boundary rows rely on. The gold price of 120 for QuillonSolace is
    // not set here and comes from the shipped content, so changing it there breaks the 119 and 120
    // rows.
    Car("KovanRook")->price = 18000;
    const struct {
        const char* name;
        const Vehicle* car;
        int money, gold;
        bool ownsKovan;
        bool accepted;
        int wantMoney, wantGold;
    } cases[] = {
        {"money short by one", Car("KovanRook"), 17999, 0, false, false, 17999, 0},
        {"money exactly", Car("KovanRook"), 18000, 0, false, true, 0, 0},
        {"gold price, money only", Car("QuillonSolace"), 100000, 119, false, false, 100000, 119},
        {"gold price paid in gold", Car("QuillonSolace"), 100000, 120, false, true, 100000, 0},
        {"already owned", Car("KovanRook"), 50000, 0, true, false, 50000, 0},
        {"unknown to the catalogue", &unknown, 50000, 0, false, false, 50000, 0},
        {"price type of no currency", &otherType, 50000, 500, false, false, 50000, 500},
        {"no car", nullptr, 50000, 0, false, false, 50000, 0},
    };
    for (const auto& c : cases) {
        // Without a fresh inventory the KovanRook bought in the second row would still be owned in
        // the later ones.
        gm->vehicleInventory = {};
        if (c.ownsKovan) gm->AddVehicleToInventory(Car("KovanRook"));
        // Saved even when empty, so that the file does not keep the cars of the row before.
        gm->SaveLocalVehicleInventory();
        Money(c.money, c.gold);
        // A copy, because the call changes the inventory in place.
        const VehicleInventory before = gm->vehicleInventory;
        financeEvents = 0;
        EXPECT_EQ(gm->UnlockVehicle(c.car), c.accepted) << c.name;
        EXPECT_EQ(gm->finance.money, c.wantMoney) << c.name;
        EXPECT_EQ(gm->finance.gold, c.wantGold) << c.name;
        EXPECT_EQ(financeEvents, c.accepted ? 1 : 0) << c.name;
        std::vector<std::string> want = Ids(before);
        // The car pointer is read only for an accepted row; the row without a car has a null one.
        if (c.accepted) want.push_back(c.car->vehicleId);
        EXPECT_EQ(Ids(gm->vehicleInventory), want) << c.name;
        // Both records are on disk as the manager holds them.
        EXPECT_EQ(DiskFinance().money, c.wantMoney) << c.name;
        EXPECT_EQ(DiskFinance().gold, c.wantGold) << c.name;
        EXPECT_EQ(Ids(DiskInventory()), want) << c.name;
        // The checks below read the car's id, which a refused row may not have.
        if (!c.accepted) continue;
        // The bought car comes with its free paint style current, and no upgrade.
        const UserVehicle* bought = gm->GetUserVehicleById(c.car->vehicleId);
        ASSERT_NE(bought, nullptr) << c.name;
        EXPECT_EQ(bought->lastUpgradeInd, -1) << c.name;
        // The shipped cars name their free style after the car, as in KovanRook_Factory.
        EXPECT_EQ(bought->currentStyleId, c.car->vehicleId + "_Factory") << c.name;
    }
}

// The caller states the price and the upgrade's index. An accepted upgrade touches three things:
// the balance, the owner's record (index and level) and the catalogue car's current spec.
TEST_F(GameManagerProgressTest, UpgradeVehicleOnAnOwnedCarSetsTheLevelSpecAndPays) {
    Vehicle* car = Car("KovanRook");
    ASSERT_GE(car->upgrades.size(), 2u);
    // The second upgrade must differ from the base engine, or the spec check further down would
    // pass without any upgrade applied.
    ASSERT_NE(car->upgrades[1].garageEngine, car->defaultSpecs.garageEngine);
    Money(10000, 0);

    // Not owned: refused, nothing paid, nothing saved.
    fs::remove(SaveStore(data.path()).PathOf(UserBase::kVehiclesKey));
    EXPECT_FALSE(gm->UpgradeVehicle("KovanRook", 0, 100, PriceType::Money));
    EXPECT_EQ(gm->finance.money, 10000);
    EXPECT_FALSE(SaveStore(data.path()).Exists(UserBase::kVehiclesKey));

    gm->AddVehicleToInventory(car);
    gm->SaveLocalVehicleInventory();
    // Read before the upgrade, because the level is checked as a step from here and not as a fixed
    // number.
    const int level = gm->GetUserVehicleById("KovanRook")->currentLevel;
    // One more than the balance of 10000.
    EXPECT_FALSE(gm->UpgradeVehicle("KovanRook", 0, 10001, PriceType::Money)) << "unaffordable";
    EXPECT_FALSE(gm->UpgradeVehicle("KovanRook", 0, 1, static_cast<PriceType>(4))) << "no currency: a balance of 0";
    // The car is owned by now, so the untouched index shows that a refusal over payment stops
    // before the record is changed.
    EXPECT_EQ(gm->GetUserVehicleLastUpgradeInd("KovanRook"), -1);
    EXPECT_EQ(gm->finance.money, 10000);

    financeEvents = 0;
    // Index 1 is taken without index 0 first: upgrades need not be bought in order. The price of
    // 4000 leaves 6000, and the level rises by one, not by the index.
    EXPECT_TRUE(gm->UpgradeVehicle("KovanRook", 1, 4000, PriceType::Money));
    EXPECT_EQ(financeEvents, 1);
    EXPECT_EQ(gm->finance.money, 6000);
    EXPECT_EQ(gm->GetUserVehicleLastUpgradeInd("KovanRook"), 1);
    EXPECT_EQ(gm->GetUserVehicleLastUpgradeLevel("KovanRook"), level + 1);
    // The spec in use lives on the catalogue car, while the index and level live in the player's
    // record. The upgrade has to write both.
    EXPECT_EQ(car->currentSpec.garageEngine, car->upgrades[1].garageEngine);
    EXPECT_EQ(DiskFinance().money, 6000);
    const VehicleInventory disk = DiskInventory();
    // Guards the reads of element 0 that follow.
    ASSERT_EQ(disk.vehicles.size(), 1u);
    EXPECT_EQ(disk.vehicles[0].lastUpgradeInd, 1);
    EXPECT_EQ(disk.vehicles[0].currentLevel, level + 1);

    // The promotion path: the same upgrade without payment.
    gm->UpgradeVehiclePromo("KovanRook", 0);
    EXPECT_EQ(gm->finance.money, 6000);
    EXPECT_EQ(DiskInventory().vehicles[0].lastUpgradeInd, 0);
    EXPECT_EQ(car->currentSpec.garageEngine, car->upgrades[0].garageEngine);
    EXPECT_EQ(gm->GetUserVehicleLastUpgradeInd("VireoLark"), -1) << "not owned";
    EXPECT_EQ(gm->GetUserVehicleLastUpgradeLevel("VireoLark"), 0) << "not owned";
}

// These rows build on each other: one inventory and one balance run through the whole table, so
// their order matters.
TEST_F(GameManagerProgressTest, PaintStylesAndSelection) {
    gm->AddVehicleToInventory(Car("KovanRook"));
    gm->SaveLocalVehicleInventory();
    Money(6000, 3);
    const struct {
        const char* name;
        std::string style, vehicle;
        int price;
        PriceType type;
        bool accepted;
    } cases[] = {
        {"not owned", "VireoLark_Stripes", "VireoLark", 10, PriceType::Money, false},
        {"money short", "KovanRook_Stripes", "KovanRook", 6001, PriceType::Money, false},
        {"gold short", "KovanRook_Stripes", "KovanRook", 4, PriceType::Gold, false},
        {"other type draws on money", "KovanRook_Sponsor", "KovanRook", 6001, static_cast<PriceType>(3), false},
        {"bought", "KovanRook_Stripes", "KovanRook", 5000, PriceType::Money, true},
        {"bought again: listed once", "KovanRook_Stripes", "KovanRook", 1000, PriceType::Money, true},
    };
    // The expected balance, carried from row to row: 6000 less 5000 is 1000, and less 1000 is 0. A
    // style bought again is paid for again, though it is listed once.
    int money = 6000;
    for (const auto& c : cases) {
        // The style comes first and the car last, with price and currency between them.
        EXPECT_EQ(gm->BuyVehiclePaintStyle(c.style, c.price, c.type, c.vehicle), c.accepted) << c.name;
        if (c.accepted) money -= c.price;
        EXPECT_EQ(gm->finance.money, money) << c.name;
        EXPECT_EQ(DiskFinance().money, money) << c.name;
    }
    // A copy of the record as it was saved at this point; the later checks read the file again.
    const UserVehicle disk = DiskInventory().vehicles.at(0);
    // The first style came free with the car, and the bought one is added behind it and becomes
    // the current one.
    EXPECT_EQ(disk.stickers, (std::vector<std::string>{"KovanRook_Factory", "KovanRook_Stripes"}));
    EXPECT_EQ(disk.currentStyleId, "KovanRook_Stripes");
    EXPECT_TRUE(gm->HasVehicleSticker("KovanRook", "KovanRook_Stripes"));
    EXPECT_FALSE(gm->HasVehicleStyle("KovanRook", "KovanRook_Sponsor"));

    // Changes and saves the style of an owned car without making that car current: the current id
    // on disk is still empty below.
    gm->SetVehiclePaintStyle("KovanRook", "KovanRook_Factory");
    gm->SelectVehicle("VireoLark", "x");  // not owned: nothing
    EXPECT_EQ(DiskInventory().vehicles.at(0).currentStyleId, "KovanRook_Factory");
    EXPECT_EQ(DiskInventory().currentVehicleId, "");
    // One call sets both the current car and its style, and saves them.
    gm->SelectVehicle("KovanRook", "KovanRook_Stripes");
    EXPECT_EQ(DiskInventory().currentVehicleId, "KovanRook");
    EXPECT_EQ(DiskInventory().vehicles.at(0).currentStyleId, "KovanRook_Stripes");
    // Compared as pointers: both calls must hand out the same record of the inventory, not copies.
    EXPECT_EQ(gm->GetUserCurrentVehicle(), gm->GetUserVehicleById("KovanRook"));

    // Promotion and bonus cars become current and are saved, unpaid.
    gm->UnlockPromoVehicle(Car("ArvenaBastion"));
    EXPECT_EQ(DiskInventory().currentVehicleId, "ArvenaBastion");
    gm->UnlockBonusVehicle(Car("QuillonSolace"));
    EXPECT_EQ(Ids(DiskInventory()), (std::vector<std::string>{"KovanRook", "ArvenaBastion", "QuillonSolace"}));
    EXPECT_EQ(DiskInventory().currentVehicleId, "QuillonSolace");
    EXPECT_EQ(gm->finance.money, money);
}

// An index outside the list falls back to the first car instead of failing. Both ends are tried:
// -1, and the count itself, which is one past the last car.
TEST_F(GameManagerProgressTest, CatalogueQueries) {
    VehicleDB* db = gm->vehicleDB();
    EXPECT_EQ(gm->VehicleCount(), static_cast<int>(db->vehicleList.size()));
    EXPECT_EQ(gm->GetVehicleByInd(1), db->vehicleList[1]);
    EXPECT_EQ(gm->GetVehicleByInd(-1), db->vehicleList[0]);
    EXPECT_EQ(gm->GetVehicleByInd(gm->VehicleCount()), db->vehicleList[0]);
    EXPECT_EQ(gm->GetDefaultVehicle(), Car("VireoLark"));
    Vehicle* car = Car("KovanRook");
    // Two colours are free, so the answer must be the earlier one in the list, blue and not gold.
    car->colors = {{.id = "red", .price = 10}, {.id = "blue", .price = 0}, {.id = "gold", .price = 0}};
    EXPECT_EQ(gm->FindFreeVehicleColor("KovanRook"), "blue");
    // Sets both prices to 5, so that no free colour is left.
    car->colors[1].price = car->colors[2].price = 5;
    EXPECT_EQ(gm->FindFreeVehicleColor("KovanRook"), "red") << "none free: the first";
    // An unknown car gives an empty id.
    EXPECT_EQ(gm->FindFreeVehicleColor("NoSuchCar"), "");
}

// Career and licence catalogues made here: seasons of 5, 10 and 5 events; licences with
// courses numbered from 5 (the first) and from 1.
class GameManagerCareerTest : public GameManagerProgressTest {
protected:
    // The base SetUp comes first because it creates the manager whose catalogues are replaced
    // here.
    void SetUp() override {
        GameManagerProgressTest::SetUp();
        gm->careerDB()->allSeasons.careerSeasons.clear();
        for (int s = 0; s < 3; ++s) {
            auto obj = std::make_unique<CareerSeasonObj>();
            obj->season = std::make_unique<Season>();
            obj->season->id = "S" + std::to_string(s);
            // The second season gets ten events and the others five, 20 in all, so one event is
            // worth 5 percent.
            for (int e = 0; e < (s == 1 ? 10 : 5); ++e) {
                CareerEvent ev;
                // Ids such as S1E0 are unique over all seasons, and the progress test builds its
                // records in the same pattern.
                ev.id = obj->season->id + "E" + std::to_string(e);
                ev.seasonId = obj->season->id;
                obj->season->careerEvents.push_back(ev);
            }
            gm->careerDB()->allSeasons.careerSeasons.push_back(std::move(obj));
        }
        // The index is built from the list just filled, so this has to follow the last push_back.
        gm->careerDB()->Init();
        gm->licenseDB()->licenseObjs.clear();  // licences of its own in place of the shipped ones
        // The order of these two calls is the order of the licences: Rally2WD is the first one.
        // Its course numbers start at 5 so that a course's number cannot be mistaken for its
        // position.
        AddLicense(VehicleClass::Rally2WD, {5, 6, 7});
        AddLicense(VehicleClass::GroupB, {1, 2});
        gm->licenseDB()->Init();
    }
    void AddLicense(VehicleClass cls, std::vector<int> indices) {
        auto obj = std::make_unique<LicenseObj>();
        obj->license.vehicleClass = cls;
        obj->license.licenseName = "L" + std::to_string(static_cast<int>(cls));
        // Only the number is set; everything else in the course keeps its default.
        for (int i : indices) obj->license.courses.emplace_back().index = i;
        gm->licenseDB()->licenseObjs.push_back(std::move(obj));
    }
    License* Lic(size_t i) { return gm->licenses().at(i); }
    // Replaces the whole record of the class and does not add to it: {5} followed by {7} leaves
    // only course 7. The completed flag is independent of the courses listed.
    void Record(VehicleClass cls, std::vector<int> courses, bool completed) {
        UserLicense l(cls);
        for (int i : courses) {
            UserLicenseCourse course;
            course.index = i;
            l.courses.push_back(course);
        }
        l.completed = completed;
        gm->userLicenses[cls] = l;
    }
};

// The text is the share of recorded events in all catalogue events, with the percent sign in
// front. A share of 0 gives an empty text, not "%0".
TEST_F(GameManagerCareerTest, CareerProgressText) {
    const struct {
        std::vector<int> donePerSeason;
        const char* want;
    } cases[] = {
        {{}, ""},
        {{0}, ""},
        {{3}, "%15"},     // 3 of 20
        {{1, 2}, "%15"},  // counted over every season
        {{1}, "%5"},
        {{0, 0, 0}, ""},
        {{5, 10, 5}, "%100"},
        {{5, 10, 5, 4}, "%100"},  // more records than events: capped
    };
    for (const auto& c : cases) {
        gm->userEvents.clear();
        int s = 0;
        for (int n : c.donePerSeason) {
            UserEvent e;
            // The number's place in the row picks the season. A fourth number makes S3, which the
            // catalogue lacks: 24 records against 20 events.
            e.seasonId = "S" + std::to_string(s++);
            for (int i = 0; i < n; ++i) e.events.push_back(e.seasonId + "E" + std::to_string(i));
            gm->userEvents.push_back(e);
        }
        EXPECT_EQ(gm->GetCareerProgress(), c.want) << c.donePerSeason.size() << " seasons, want " << c.want;
    }
    // A catalogue without events shows no progress.
    gm->careerDB()->allSeasons.careerSeasons.clear();
    // This list holds plain pointers to seasons, which the line above has destroyed if the list
    // was built from them, so it must be emptied too before the next query.
    gm->careerDB()->Seasons.clear();
    EXPECT_EQ(gm->GetCareerProgress(), "");
}

// The one before is found by position in the catalogue. The first entry, a season the catalogue
// lacks and a null season all give null.
TEST_F(GameManagerCareerTest, PreviousSeasonAndLicence) {
    EXPECT_EQ(gm->GetPrevSeason(gm->Seasons()[0]), nullptr) << "the first season";
    EXPECT_EQ(gm->GetPrevSeason(gm->Seasons()[2]), gm->Seasons()[1]);
    Season stranger;
    stranger.id = "elsewhere";
    EXPECT_EQ(gm->GetPrevSeason(&stranger), nullptr);
    EXPECT_EQ(gm->GetPrevSeason(nullptr), nullptr);
    EXPECT_EQ(gm->GetPrevLicense(Lic(0)), nullptr);
    EXPECT_EQ(gm->GetPrevLicense(Lic(1)), Lic(0));
}

// HasAnyLicense follows the first licence only: with just the second one completed it stays false.
// The waiting count takes the first licence, in catalogue order, that has a record.
TEST_F(GameManagerCareerTest, LicenceGateAndWaitingCourses) {
    EXPECT_FALSE(gm->HasAnyLicense()) << "no records";
    EXPECT_EQ(gm->WaitingLCoursesCount(), 3) << "no records: the first licence's courses";

    Record(VehicleClass::GroupB, {1, 2}, true);  // only the later licence completed
    EXPECT_FALSE(gm->HasAnyLicense());
    EXPECT_EQ(gm->WaitingLCoursesCount(), 0) << "the first licence with a record is the second one";

    // The first licence now has a record, so the count moves back to it although the other record
    // is older: 3 courses less 1 done leaves 2.
    Record(VehicleClass::Rally2WD, {5}, false);
    EXPECT_FALSE(gm->HasAnyLicense());
    EXPECT_EQ(gm->WaitingLCoursesCount(), 2);
    Record(VehicleClass::Rally2WD, {5, 6, 7}, true);
    EXPECT_TRUE(gm->HasAnyLicense());
    EXPECT_EQ(gm->WaitingLCoursesCount(), 0);
}

// The next course is looked up by number, one above the recorded course: after 5 comes 6, which is
// at position 1. After 7 it would be 8, which does not exist.
TEST_F(GameManagerCareerTest, NextCourseOfALicence) {
    EXPECT_EQ(gm->FindNextCourse(Lic(0)), &Lic(0)->courses[0]) << "no record: the first course, whatever its index";
    // Makes sure the first course is not numbered 1, or the check above could not tell position
    // from number.
    EXPECT_EQ(Lic(0)->courses[0].index, 5);
    Record(VehicleClass::Rally2WD, {5}, false);
    EXPECT_EQ(gm->FindNextCourse(Lic(0)), &Lic(0)->courses[1]);
    Record(VehicleClass::Rally2WD, {7}, false);
    EXPECT_EQ(gm->FindNextCourse(Lic(0)), nullptr) << "no course numbered 8";
    Record(VehicleClass::Rally2WD, {5, 6, 7}, true);
    EXPECT_EQ(gm->FindNextCourse(Lic(0)), nullptr) << "completed";
    Record(VehicleClass::GroupB, {}, false);
    EXPECT_EQ(gm->FindNextCourse(Lic(1)), &Lic(1)->courses[0]) << "a record without courses: course 1";
    EXPECT_EQ(gm->FindNextCourse(nullptr), nullptr);
}

// The data directory cannot take the purchase: it is refused and undone in memory, and the
// player is warned once per session.
TEST_F(GameManagerProgressTest, PurchaseThatCannotBeSavedIsRefusedAndUndone) {
    // The warning is shown through the banner's static instance, so one has to exist and have had
    // its first frame before a save fails.
    auto* banner = GameObject::Create("TopMsgUI")->AddComponent<TopMsgUI>();
    Frames(1);
    ASSERT_EQ(TopMsgUI::Instance, banner);
    Vehicle* car = Car("KovanRook");
    gm->AddVehicleToInventory(car);
    // The car starts with upgrade 0 held, and the next line brings its spec to match. Undoing a
    // failed upgrade must come back to this state and not to the base spec.
    gm->vehicleInventory.vehicles[0].lastUpgradeInd = 0;
    gm->vehicleDB()->UpdateSpecs("KovanRook", 0);
    // Saved while the directory still works, and enough for the purchases below, so that they fail
    // on the save and not on the price.
    Money(100000, 500);
    const VehicleInventory inventory = gm->vehicleInventory;
    // "saves" becomes a file: nothing can be written under it.
    const fs::path saves = SaveStore::Main().directory();
    // The directory must go first, since a file cannot be opened for writing at the path of a
    // directory.
    fs::remove_all(saves);
    std::ofstream(saves) << "not a directory";

    financeEvents = 0;
    EXPECT_FALSE(gm->UnlockVehicle(Car("ArvenaBastion")));
    EXPECT_EQ(banner->shownText(), "Could not save your progress.");
    // Replaces the warning with another text, so that a second warning from the two calls below
    // would be noticed.
    banner->Message(TopMsgType::Info, "", "something else");
    EXPECT_FALSE(gm->UpgradeVehicle("KovanRook", 1, 3000, PriceType::Money));
    EXPECT_FALSE(gm->BuyVehiclePaintStyle("KovanRook_Stripes", 50, PriceType::Gold, "KovanRook"));
    EXPECT_EQ(banner->shownText(), "something else") << "warned once per session";

    EXPECT_EQ(gm->finance.money, 100000);
    EXPECT_EQ(gm->finance.gold, 500);
    EXPECT_EQ(Ids(gm->vehicleInventory), Ids(inventory));
    EXPECT_EQ(gm->vehicleInventory.vehicles[0].lastUpgradeInd, 0);
    EXPECT_EQ(gm->vehicleInventory.vehicles[0].currentLevel, inventory.vehicles[0].currentLevel);
    EXPECT_EQ(gm->vehicleInventory.vehicles[0].stickers, inventory.vehicles[0].stickers);
    EXPECT_EQ(car->currentSpec.garageEngine, car->upgrades[0].garageEngine) << "the technical level of the upgrade held";
    EXPECT_EQ(financeEvents, 0) << "no purchase stood";

    // Without an upgrade held, the car goes back to its base technical level.
    gm->vehicleInventory.vehicles[0].lastUpgradeInd = -1;
    // Brings the spec in line with the index of -1 set above, so the car starts this attempt with
    // no upgrade in either place.
    car->currentSpec.Clone(car->defaultSpecs);
    EXPECT_FALSE(gm->UpgradeVehicle("KovanRook", 2, 3000, PriceType::Money));
    EXPECT_EQ(car->currentSpec.garageEngine, car->defaultSpecs.garageEngine);
    EXPECT_EQ(gm->GetUserVehicleLastUpgradeInd("KovanRook"), -1);
    // With an error code, a removal that fails does not throw out of the test.
    std::error_code ec;
    fs::remove(saves, ec);
}
}  // namespace
