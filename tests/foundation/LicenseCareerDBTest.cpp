/*
 * Checks how licence and career catalogues clear, take over and look up progress, using small
 * catalogues built in memory. Entries are moved into a database's owning list, then Init runs, and
 * only after it are the lists licenses and Seasons read. SetCompleted and SetEventsCompleted write
 * progress back after Init has cleared it, and ClearCompleted removes it again. A failed lookup
 * answers null, -1 or 0 depending on the method, and callers have to know which.
 */
#include <gtest/gtest.h>

#include "foundation/CareerDB.h"
#include "foundation/LicenseDB.h"
#include "foundation/UserLicense.h"

namespace {

// Everything starts completed, so that clearing by Init is visible. Course indices run from 1
// while positions run from 0, which lets the tests tell a lookup by index from one by position.
std::unique_ptr<LicenseObj> MakeLicense(const std::string& id, VehicleClass cls, int courses) {
    auto obj = std::make_unique<LicenseObj>();
    obj->license.id = id;
    obj->license.vehicleClass = cls;
    obj->license.completed = true;
    for (int i = 0; i < courses; ++i) {
        LicenseCourse c;
        c.index = i + 1;
        c.completed = true;
        obj->license.courses.push_back(c);
    }
    return obj;
}

CareerEvent Event(const std::string& id, bool completed) {
    CareerEvent e;
    e.id = id;
    e.completed = completed;
    return e;
}

}  // namespace

TEST(LicenseDB, InitClearsProgressAndTheFirstLicenceOfAClassWins) {
    LicenseDB db;
    db.licenseObjs.push_back(MakeLicense("first", VehicleClass::GroupB, 3));
    // The different course counts, 3 and 5, reveal which of the two licences of this class
    // answers.
    db.licenseObjs.push_back(MakeLicense("second", VehicleClass::GroupB, 5));
    db.Init();
    ASSERT_EQ(db.LicenseCount(), 2);
    EXPECT_EQ(db.FindLicense(VehicleClass::GroupB)->id, "first");
    EXPECT_EQ(db.GetLicenseCourseCount(VehicleClass::GroupB), 3);
    EXPECT_EQ(db.FindLicense(VehicleClass::Rally4WD), nullptr);
    EXPECT_EQ(db.GetLicenseCourseCount(VehicleClass::Rally4WD), 0);
    for (License* l : db.licenses) {
        EXPECT_FALSE(l->completed);
        for (const LicenseCourse& c : l->courses) EXPECT_FALSE(c.completed);
    }
    EXPECT_EQ(db.GetIndexOf("second"), 1);
    EXPECT_EQ(db.GetIndexOf("unknown"), 0);  // the same answer as the first licence
}

TEST(License, CourseLookups) {
    auto obj = MakeLicense("l", VehicleClass::Rally2WD, 3);
    License& l = obj->license;
    // GetPrevCourse takes a position and limits the result to the list: 0 stays at the first
    // course, 2 gives position 1, and 10 gives the last. GetCourseByInd compares the index field,
    // so 2 also finds position 1, but 9 finds nothing and gives null.
    EXPECT_EQ(l.GetPrevCourse(0), &l.courses[0]);
    EXPECT_EQ(l.GetPrevCourse(1), &l.courses[0]);
    EXPECT_EQ(l.GetPrevCourse(2), &l.courses[1]);
    EXPECT_EQ(l.GetPrevCourse(10), &l.courses[2]);
    EXPECT_EQ(l.GetCourseByInd(2), &l.courses[1]);
    EXPECT_EQ(l.GetCourseByInd(9), nullptr);
    License empty;
    EXPECT_EQ(empty.GetPrevCourse(1), nullptr);
}

TEST(Season, CompletionAndEventLookups) {
    Season s;
    EXPECT_TRUE(s.GetCompleted());  // no events: completed
    s.careerEvents = {Event("a", true), Event("b", false), Event("c", false)};
    EXPECT_FALSE(s.GetCompleted());
    EXPECT_EQ(s.GetUnCompletedEventInd(), 1);
    EXPECT_EQ(s.GetPrevEvent("a"), nullptr);
    EXPECT_EQ(s.GetPrevEvent("c"), &s.careerEvents[1]);
    EXPECT_EQ(s.GetPrevEvent("zz"), nullptr);
    // The unknown id "zz" is ignored. "a" is not listed but was completed earlier, and the season
    // still ends completed.
    s.SetEventsCompleted({"b", "c", "zz"});
    EXPECT_TRUE(s.completed);
    EXPECT_EQ(s.GetUnCompletedEventInd(), 0);  // all completed: the first event, not the count
}

TEST(CareerDB, InitClearsProgressAndKeepsPositionsOfMissingSeasons) {
    CareerDB db;
    db.Init();  // empty catalogue: nothing happens
    EXPECT_TRUE(db.Seasons.empty());

    auto withSeason = std::make_unique<CareerSeasonObj>();
    withSeason->season = std::make_unique<Season>();
    withSeason->season->id = "s1";
    withSeason->season->completed = true;
    withSeason->season->careerEvents = {Event("e1", true), Event("e2", true)};
    // An entry without a season keeps its place as a null, so "s1" stays at position 1; dropping
    // the entry would shift every position after it.
    db.allSeasons.careerSeasons.push_back(std::make_unique<CareerSeasonObj>());  // no season
    db.allSeasons.careerSeasons.push_back(std::move(withSeason));
    db.Init();
    ASSERT_EQ(db.Seasons.size(), 2u);
    EXPECT_EQ(db.Seasons[0], nullptr);
    EXPECT_FALSE(db.Seasons[1]->completed);
    EXPECT_FALSE(db.Seasons[1]->careerEvents[0].completed);
    EXPECT_EQ(db.GetIndex("s1"), 1);
    EXPECT_EQ(db.GetIndex("s9"), -1);
    EXPECT_EQ(db.GetEventIndex(1, "e2"), 1);
    // A null season and a position past the end both answer -1, the same as an unknown event.
    EXPECT_EQ(db.GetEventIndex(0, "e2"), -1);
    EXPECT_EQ(db.GetEventIndex(5, "e2"), -1);
    EXPECT_EQ(db.FindSeason("s1"), db.Seasons[1]);
}

TEST(LicenseDB, SetCompletedCopiesOneClassIntoEveryLicenceOfItAndClearCompletedUndoesIt) {
    LicenseDB db;
    db.licenseObjs.push_back(MakeLicense("first", VehicleClass::GroupB, 3));
    db.licenseObjs.push_back(MakeLicense("other", VehicleClass::Rally2WD, 2));
    db.licenseObjs.push_back(MakeLicense("second", VehicleClass::GroupB, 2));
    db.Init();
    UserLicense record(VehicleClass::GroupB);
    // Being in the record is what marks a course as done: course 3 carries false as its last
    // argument and is still expected to be completed.
    record.courses = {UserLicenseCourse(2, 10.0f, CupType::Gold, true), UserLicenseCourse(3, 9.0f, CupType::Gold, false)};
    record.completed = true;
    db.SetCompleted(record);
    License& first = *db.licenses[0];
    License& other = *db.licenses[1];
    License& second = *db.licenses[2];
    EXPECT_TRUE(first.completed);
    EXPECT_TRUE(second.completed) << "both licences of the class follow the one record";
    EXPECT_FALSE(other.completed);
    // Courses by index: first's courses 1, 2, 3 -> not, done, done.
    EXPECT_FALSE(first.courses[0].completed);
    EXPECT_TRUE(first.courses[1].completed);
    EXPECT_TRUE(first.courses[2].completed);
    // second (indices 1, 2) is written by its own indices, then mirrored into first's same positions.
    EXPECT_FALSE(second.courses[0].completed);
    EXPECT_TRUE(second.courses[1].completed);
    for (const LicenseCourse& c : other.courses) EXPECT_FALSE(c.completed);

    record.completed = false;
    record.courses.pop_back();
    // The record now holds course 2 alone. Applying it replaces the earlier state instead of
    // adding to it.
    db.SetCompleted(record);
    EXPECT_FALSE(first.completed);
    EXPECT_FALSE(first.courses[2].completed) << "a course no longer recorded is cleared";

    // An empty record brings no progress, so the flag is set by hand below. ClearCompleted then
    // has something to clear in both classes, as the GroupB licences still have course 2 done.
    db.SetCompleted(UserLicense(VehicleClass::Rally2WD));
    other.completed = true;
    db.ClearCompleted();
    for (const License* l : db.licenses) {
        EXPECT_FALSE(l->completed);
        for (const LicenseCourse& c : l->courses) EXPECT_FALSE(c.completed);
    }
}

TEST(CareerDB, ClearCompletedClearsEverySeasonAndEvent) {
    CareerDB db;
    auto obj = std::make_unique<CareerSeasonObj>();
    obj->season = std::make_unique<Season>();
    obj->season->careerEvents = {Event("e1", false), Event("e2", false)};
    db.allSeasons.careerSeasons.push_back(std::make_unique<CareerSeasonObj>());  // no season
    db.allSeasons.careerSeasons.push_back(std::move(obj));
    db.Init();
    // Progress is written after Init, which would have cleared it, and the check below makes sure
    // there is something to clear.
    db.Seasons[1]->SetEventsCompleted({"e1", "e2"});
    ASSERT_TRUE(db.Seasons[1]->completed);
    db.ClearCompleted();
    EXPECT_FALSE(db.Seasons[1]->completed);
    for (const CareerEvent& e : db.Seasons[1]->careerEvents) EXPECT_FALSE(e.completed);
}
