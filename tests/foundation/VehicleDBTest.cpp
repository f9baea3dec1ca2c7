/*
 * Checks how VehicleDB fills the technical specs of cars from the level table of their class,
 * indexes the cars and follows bought upgrades. Cars start with speeds of -1 and -2, so a spec
 * that Init replaced is easy to tell from one it left alone. The base spec takes the car's own
 * level and upgrade step j takes level + 1 + j; UpdateSpecs then chooses the current spec from
 * these, so Init has to run first. Failures do not stop the work and are counted through the
 * captured log.
 */
#include <gtest/gtest.h>

#include "foundation/VehicleDB.h"
#include "tests/foundation/LogCapture.h"

namespace {

// The speed doubles as the level's mark: a check that reads 300 knows the values came from level
// 3.
VehicleLevelSpec Level(float speed) {
    VehicleLevelSpec l;
    l.maxSpeed = speed;
    l.maxTorque = static_cast<int>(speed);
    l.driftLimit = 10;
    l.driftPoint = 0.5f;
    l.speedMultiplier = 1;
    l.motorCurve = std::make_shared<AnimationCurve>(AnimationCurve::Linear(0, speed / 100, 1, 1));
    return l;
}

// A catalogue with one class table of five levels (speeds 100..500) and the cars given.
VehicleDB MakeDB(std::vector<std::unique_ptr<VehicleObj>> cars, int levelCount = 5) {
    VehicleDB db;
    VehicleTechnicSpecList table;
    table.vehicleClass = VehicleClass::GroupB;
    // Counts from 1, so levels[i - 1] holds level i with speed 100 * i. A smaller levelCount cuts
    // off the top of the table.
    for (int i = 1; i <= levelCount; ++i) table.levels.push_back(Level(100.0f * i));
    db.vehicleTechnicSpecs.push_back(std::move(table));
    db.vehicles.userVehicles = std::move(cars);
    return db;
}

// The level range and the number of upgrade steps are set separately, so a test can ask for more
// levels than there are steps. Prices run 1000, 2000, 3000 and mark the step they belong to.
std::unique_ptr<VehicleObj> Car(const std::string& id, VehicleClass cls, int level, int maxUpgrade, int steps) {
    auto obj = std::make_unique<VehicleObj>();
    Vehicle& v = obj->vehicle();
    v.vehicleId = id;
    v.vehicleClass = cls;
    v.level = level;
    v.maxUpgradeLevel = maxUpgrade;
    for (int j = 0; j < steps; ++j) {
        VehicleSpec s;
        s.price = 1000 * (j + 1);
        s.garageEngine = "step" + std::to_string(j);
        s.technicSpec.maxSpeed = -1;  // designer value, replaced from the class table
        v.upgrades.push_back(s);
    }
    v.defaultSpecs.technicSpec.maxSpeed = -2;
    return obj;
}

}  // namespace

TEST(VehicleDB, BaseAndUpgradeStepsTakeTheirClassLevels) {
    std::vector<std::unique_ptr<VehicleObj>> cars;
    cars.push_back(Car("A", VehicleClass::GroupB, 2, 5, 3));
    VehicleDB db = MakeDB(std::move(cars));
    LogCapture log;
    db.Init();

    Vehicle& v = *db.vehiclesById.at("A");
    EXPECT_FLOAT_EQ(v.defaultSpecs.technicSpec.maxSpeed, 200);  // class level 2
    ASSERT_EQ(v.upgrades.size(), 3u);
    // The base is level 2, so step 0 takes level 3, step 1 level 4 and step 2 level 5.
    EXPECT_FLOAT_EQ(v.upgrades[0].technicSpec.maxSpeed, 300);
    EXPECT_FLOAT_EQ(v.upgrades[1].technicSpec.maxSpeed, 400);
    EXPECT_FLOAT_EQ(v.upgrades[2].technicSpec.maxSpeed, 500);
    // Prices and texts stay the designer's; the curve object is shared with the class table.
    EXPECT_EQ(v.upgrades[1].price, 2000);
    EXPECT_EQ(v.upgrades[1].garageEngine, "step1");
    // Index 4 is level 5. The comparison is of pointers, so an equal but separate curve would
    // fail; changing the curve through one holder changes it for the other.
    EXPECT_EQ(v.upgrades[2].technicSpec.motorCurve, db.vehicleTechnicSpecs[0].levels[4].motorCurve);
    // The current spec starts as the base spec.
    EXPECT_FLOAT_EQ(v.currentSpec.technicSpec.maxSpeed, 200);
    EXPECT_TRUE(log.lines.empty());
}

TEST(VehicleDB, ClassWithoutLevelsKeepsDesignerSpecsAndLogsEachFailure) {
    std::vector<std::unique_ptr<VehicleObj>> cars;
    cars.push_back(Car("Lonely", VehicleClass::Rally4WD, 2, 5, 3));
    VehicleDB db = MakeDB(std::move(cars));
    LogCapture log;
    db.Init();

    Vehicle& v = *db.vehicleList.at(0);
    for (const VehicleSpec& s : v.upgrades) EXPECT_FLOAT_EQ(s.technicSpec.maxSpeed, -1);
    EXPECT_FLOAT_EQ(v.defaultSpecs.technicSpec.maxSpeed, -2);
    // Upgrade levels 3, 4 and 5 fail once each, and the base level 2 is reported once under a
    // different text.
    EXPECT_EQ(log.Count("Lonely hata"), 3);
    EXPECT_EQ(log.Count("Lonely 2"), 1);
}

TEST(VehicleDB, MissingLevelOrStepIsSkippedAndTheRestStillApplies) {
    std::vector<std::unique_ptr<VehicleObj>> cars;
    // Levels 2..5 wanted but only two steps exist and the table stops at level 4.
    cars.push_back(Car("Short", VehicleClass::GroupB, 1, 5, 2));
    VehicleDB db = MakeDB(std::move(cars), 4);
    LogCapture log;
    db.Init();
    Vehicle& v = *db.vehicleList.at(0);
    // The car starts at level 1, so its two steps take levels 2 and 3 even though later levels
    // fail.
    EXPECT_FLOAT_EQ(v.upgrades[0].technicSpec.maxSpeed, 200);
    EXPECT_FLOAT_EQ(v.upgrades[1].technicSpec.maxSpeed, 300);
    EXPECT_EQ(log.Count("Short hata"), 2);  // step 2 (level 4) and level 5: no step, no level
}

TEST(VehicleDB, UpdateSpecsFollowsTheLastBoughtStep) {
    std::vector<std::unique_ptr<VehicleObj>> cars;
    cars.push_back(Car("A", VehicleClass::GroupB, 2, 5, 3));
    VehicleDB db = MakeDB(std::move(cars));
    db.Init();
    Vehicle& v = *db.vehiclesById.at("A");

    // -1 stands for no step bought and selects the base spec.
    db.UpdateSpecs("A", -1);
    EXPECT_FLOAT_EQ(v.currentSpec.technicSpec.maxSpeed, 200);
    db.UpdateSpecs("A", 2);
    EXPECT_FLOAT_EQ(v.currentSpec.technicSpec.maxSpeed, 500);
    // The price of step 2 is 1000 * 3, so the whole spec is taken over and not only its technical
    // part.
    EXPECT_EQ(v.currentSpec.price, 3000);
    db.UpdateSpecs("A", 3);  // no such step: unchanged
    EXPECT_FLOAT_EQ(v.currentSpec.technicSpec.maxSpeed, 500);

    // Created only now, so it records nothing but the call with the unknown id.
    LogCapture log;
    db.UpdateSpecs("Unknown", 0);  // reported, not dereferenced
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Error);
}

TEST(VehicleDB, FindStyle) {
    Vehicle v;
    EXPECT_EQ(v.FindStyle(""), nullptr);  // no styles at all
    for (const char* id : {"base", "stripes", "stripes"}) {
        VehicleStyle style;
        style.id = id;
        v.stickers.push_back(style);
    }
    // An empty id selects the first style once there is one. The pointers are compared after the
    // list is complete, since growing a vector can move its elements.
    EXPECT_EQ(v.FindStyle(""), &v.stickers[0]);
    EXPECT_EQ(v.FindStyle("stripes"), &v.stickers[1]);
    EXPECT_EQ(v.FindStyle("Stripes"), nullptr);
    EXPECT_EQ(v.FindStyle("none"), nullptr);
}

TEST(VehicleDB, InitIndexesInOrderKeepsFirstIdAndPrepareDropsEmptyEntriesOnce) {
    std::vector<std::unique_ptr<VehicleObj>> cars;
    cars.push_back(Car("A", VehicleClass::GroupB, 1, 1, 0));
    cars.push_back(nullptr);
    cars.push_back(nullptr);
    // Has the id of the first car but level 3, which tells the two apart: both are listed, and the
    // map keeps the first.
    cars.push_back(Car("A", VehicleClass::GroupB, 3, 3, 0));
    cars.push_back(Car("B", VehicleClass::GroupB, 1, 1, 0));
    VehicleDB db = MakeDB(std::move(cars));

    db.Init();
    ASSERT_EQ(db.vehicleList.size(), 3u);
    EXPECT_EQ(db.vehiclesById.at("A"), db.vehicleList[0]);
    EXPECT_EQ(db.vehicleList[1]->level, 3);

    db.Prepare();
    EXPECT_EQ(db.userVehicles().size(), 3u);
    EXPECT_TRUE(db.prepared);
    // Added after the catalogue is marked as prepared, so the second Prepare returns without
    // removing it and the size goes from 3 to 4.
    db.userVehicles().push_back(nullptr);
    db.Prepare();  // once per catalogue
    EXPECT_EQ(db.userVehicles().size(), 4u);
}
