/*
 * Checks the records that hold a player's progress: licence courses, cups, free operations, the
 * profile and the form in which such records are saved. Most tests build a value in memory and
 * query it directly. The persistence test sends its values through the process-wide save store
 * instead, so its fixture points that store at a temporary directory first and restores the former
 * one afterwards. Records without a plain comparison are turned into JSON on both sides, so those
 * checks see only what the JSON carries.
 */
#include <gtest/gtest.h>

#include "engine/save/SaveStore.h"
#include "foundation/Snapshot.h"
#include "foundation/UserLicense.h"
#include "profile/FreeOperation.h"
#include "profile/RecordJson.h"
#include "profile/RemoteUser.h"
#include "profile/UserBase.h"
#include "profile/UserProfile.h"
#include "tests/support/TempDirectory.h"

namespace {

UserLicenseCourse Course(int index, std::vector<CupType> cups, float score = 1.0f) {
    UserLicenseCourse c;
    c.index = index;
    c.score = score;
    c.cups = std::move(cups);
    return c;
}

// Saves a value under a key of the process-wide store in a fresh directory and reads it back.
class RecordRoundTrip : public ::testing::Test {
protected:
    TempDirectory dir;
    // Holds the parent of the store's own directory, because that is the level TearDown hands back
    // to SetMainDataDirectory.
    std::filesystem::path previous;
    void SetUp() override {
        previous = SaveStore::Main().directory().parent_path();
        SaveStore::SetMainDataDirectory(dir.path());
    }
    void TearDown() override { SaveStore::SetMainDataDirectory(previous); }

    // Loads into a newly made T, so a field that was not saved shows its default rather than the
    // original value. T must therefore be default-constructible. The checks are EXPECT, since a
    // gtest ASSERT cannot be used in a function that returns a value.
    template <class T>
    T RoundTrip(const char* key, const T& value) {
        EXPECT_TRUE(SaveStore::Main().Save(key, value).ok()) << key;
        T back{};
        EXPECT_TRUE(SaveStore::Main().Load(key, back).ok()) << key;
        return back;
    }
};

}  // namespace

// The first record of an index wins: the later course 1 with score 5 is dropped, so score 10 and
// both cups stay. Courses keep the order in which they were added, which makes index 1 the last
// course although 3 is higher.
TEST(UserLicenseTest, CoursesAreRecordedOncePerIndexAndAnswerCupsAndScores) {
    UserLicense l(VehicleClass::GroupB);
    l.AddCourse(Course(3, {CupType::Silver}, 30.0f));
    l.AddCourse(Course(1, {CupType::Gold, CupType::Bronz}, 10.0f));
    l.AddCourse(Course(1, {}, 5.0f));   // a duplicate of a later course, not only of the first
    l.AddCourse(Course(3, {}, 2.0f));   // a duplicate of the first
    // Stops the test here on a wrong count, because the next lines index the list directly.
    ASSERT_EQ(l.completedCourseCount(), 2);
    EXPECT_EQ(l.courses[0].index, 3);
    EXPECT_EQ(l.courses[1].index, 1);
    EXPECT_FLOAT_EQ(l.GetCourseScore(1), 10.0f);
    EXPECT_EQ(l.GetCourseScore(2), 0.0f);
    EXPECT_EQ(l.GetLastCourse()->index, 1);
    EXPECT_EQ(UserLicense().GetLastCourse(), nullptr);
    EXPECT_TRUE(l.IsCourseCompleted(3));
    EXPECT_FALSE(l.IsCourseCompleted(2));
    EXPECT_EQ(l.FindCourseByInd(2), nullptr);
    EXPECT_TRUE(l.CourseContainsCup(1, CupType::Bronz));
    EXPECT_FALSE(l.CourseContainsCup(3, CupType::Gold));
    EXPECT_FALSE(l.CourseContainsCup(2, CupType::Silver)) << "course not recorded";
    // CheckCompleted takes the number of courses required and also sets the completed flag. With
    // two courses recorded, 3 fails and leaves the flag false, then 2 succeeds and sets it, so the
    // order of these four checks matters.
    EXPECT_FALSE(l.CheckCompleted(3));
    EXPECT_FALSE(l.completed);
    EXPECT_TRUE(l.CheckCompleted(2));
    EXPECT_TRUE(l.completed);
}

TEST(UserLicenseCourseTest, BestCupAndHeldCups) {
    struct Case {
        std::vector<CupType> cups;
        CupType best;
    };
    // An empty list also answers Bronz, so FindBestCup alone cannot tell a bronze cup from none;
    // HasCup can.
    const Case cases[] = {
        {{}, CupType::Bronz},
        {{CupType::Bronz}, CupType::Bronz},
        {{CupType::Bronz, CupType::Silver}, CupType::Silver},
        {{CupType::Silver, CupType::Gold}, CupType::Gold},
        {{CupType::Gold}, CupType::Gold},
    };
    for (const Case& c : cases) {
        UserLicenseCourse course = Course(1, c.cups);
        EXPECT_EQ(course.FindBestCup(), c.best) << c.cups.size();
        for (CupType cup : {CupType::Gold, CupType::Silver, CupType::Bronz})
            EXPECT_EQ(course.HasCup(cup), std::find(c.cups.begin(), c.cups.end(), cup) != c.cups.end());
    }
    // The last argument decides whether the cup is recorded: with false the list stays empty even
    // though Gold is passed.
    EXPECT_TRUE(UserLicenseCourse(1, 9.0f, CupType::Gold, false).cups.empty());
    EXPECT_EQ(UserLicenseCourse(1, 9.0f, CupType::Silver, true).cups, std::vector<CupType>{CupType::Silver});
}

TEST(FreeOperationTest, ExactNamesOnly) {
    // Matching is by exact case and length: a different capital, a trailing space or a number in
    // place of the name gives nullopt.
    const std::pair<const char*, std::optional<FreeOperation>> cases[] = {
        {"Rate", FreeOperation::Rate},
        {"Invite", FreeOperation::Invite},
        {"FBLike", FreeOperation::FBLike},
        {"FBOfficialLike", FreeOperation::FBOfficialLike},
        {"TwitterFollow", FreeOperation::TwitterFollow},
        {"InstagramFollow", FreeOperation::InstagramFollow},
        {"Youtube", FreeOperation::Youtube},
        {"YouTube", std::nullopt},
        {"rate", std::nullopt},
        {"Rate ", std::nullopt},
        {"0", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [name, op] : cases) EXPECT_EQ(ParseFreeOperation(name), op) << '"' << name << '"';
    // Pins the number as well as the name, so a change to the enumeration that shifts Youtube
    // fails here.
    EXPECT_EQ(static_cast<int>(FreeOperation::Youtube), 6);
}

// client_id is set beforehand to show that Create leaves a field it is not given untouched, rather
// than resetting the whole profile.
TEST(UserProfileTest, CreateSetsNameAndDeviceOnly) {
    UserProfile p;
    p.client_id = 5;
    p.Create("Player 12345", "dev");
    EXPECT_EQ(p.display_name, "Player 12345");
    EXPECT_EQ(p.device_id, "dev");
    EXPECT_EQ(p.client_id, 5);
}

TEST_F(RecordRoundTrip, RecordsReadBackThroughTheirKeys) {
    UserOptions options;
    options.ctrl = Control::TiltAuto;
    options.volume = 0.3f;
    options.graphicQuality = GraphicQuality::MID;
    options.resolution = ScreenResolution::ULTRA;
    options.dof = false;
    options.orgScreenSize = {2560, 1440};
    EXPECT_EQ(RecordJson::From(RoundTrip(UserBase::kOptionsKey, options)), RecordJson::From(options));

    RemoteUser remote;
    remote.isDifferent = true;
    remote.finance = UserFinance(3, 4);
    RemoteUser remoteBack = RoundTrip(UserBase::kRemoteUserKey, remote);
    EXPECT_TRUE(remoteBack.events.empty());
    EXPECT_TRUE(remoteBack.eventRanks.empty());
    EXPECT_TRUE(remoteBack.userLicenses.empty());
    EXPECT_TRUE(remoteBack.isDifferent);
    EXPECT_EQ(RecordJson::From(remoteBack), RecordJson::From(remote));

    std::map<VehicleClass, UserLicense> licenses;
    // operator[] inserts a default licence under the key, so the class inside the record has to be
    // set separately.
    UserLicense& l = licenses[VehicleClass::Rally4WD];
    l.vehicleClass = VehicleClass::Rally4WD;
    // Index 2 stands before 1 on purpose: the list must come back in its stored order, not sorted
    // by index.
    l.courses = {Course(2, {CupType::Gold, CupType::Silver}, 12.5f), Course(1, {CupType::Bronz}, 20.0f)};
    l.completed = true;
    auto licensesBack = RoundTrip(UserBase::kLicensesKey, licenses);
    const UserLicense& lb = licensesBack.at(VehicleClass::Rally4WD);
    ASSERT_EQ(lb.courses.size(), 2u);
    EXPECT_EQ(lb.courses[0].index, 2);
    EXPECT_EQ(lb.courses[0].cups, (std::vector<CupType>{CupType::Gold, CupType::Silver}));
    EXPECT_EQ(lb.courses[1].index, 1);
    EXPECT_TRUE(lb.completed);

    VehicleInventory inventory;
    inventory.vehicles.emplace_back("VireoLark", 2, 3, std::vector<std::string>{"s1", "s2"});
    VehicleInventory inventoryBack = RoundTrip(UserBase::kVehiclesKey, inventory);
    EXPECT_EQ(inventoryBack.currentVehicleId, "");
    EXPECT_EQ(RecordJson::From(inventoryBack), RecordJson::From(inventory));

    // 200 does not fit a signed 8-bit value, so a signed conversion on the way would show.
    uint8_t claimed = 200;
    EXPECT_EQ(RoundTrip(UserBase::kDailyRewardsKey, claimed), 200);
    // Needs more than 32 bits, so a narrower integer would lose the upper part.
    int64_t when = 1'700'000'123'456;
    EXPECT_EQ(RoundTrip(UserBase::kDailyRewardTimeKey, when), when);

    Snapshot s;
    s.position = {1, 2, 3};
    s.rotation = {0.1f, 0.2f, 0.3f, 0.9f};
    s.velocity = {4, 5, 6};
    s.angularVelocity = {7, 8, 9};
    // Set to true so that the check after loading proves the flag does not survive the round trip,
    // unlike the pedal flags below.
    s.refreshed = true;
    s.gasPressed = true;
    s.handbrakePressed = true;
    s.steering = -0.5f;
    Snapshot sb = RoundTrip("snapshot", s);
    EXPECT_FALSE(sb.refreshed);
    s.refreshed = false;
    EXPECT_EQ(RecordJson::From(std::vector<float>{sb.position.x, sb.position.y, sb.position.z, sb.rotation.w,
                                                  sb.angularVelocity.z, sb.steering}),
              RecordJson::From(std::vector<float>{1, 2, 3, 0.9f, 9, -0.5f}));
    // The foot brake was never pressed, so this also catches pedal flags that are swapped when
    // saved or loaded.
    EXPECT_TRUE(sb.gasPressed && sb.handbrakePressed && !sb.footbrakePressed);
}
