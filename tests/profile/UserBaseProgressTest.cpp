/*
 * Checks how UserBase records a player's progress: licence courses, career events and ranks, daily
 * rewards, invites, free offers, statistics and vehicles. The tests call the methods on one store,
 * compare its members and the completed flags in the catalogue, and then build another store with
 * NewStore() to see what was saved. Steps build on one another within a test, so the expected
 * values depend on the order of the calls. Repeated and unknown input is mixed in to show what is
 * ignored and what is recorded.
 */
#include "foundation/GameData.h"
#include "foundation/MarketBedava.h"
#include "tests/profile/ProfileFixture.h"

namespace {
class UserBaseProgressTest : public ProfileFixture {};
}  // namespace

TEST_F(UserBaseProgressTest, LicenceCoursesKeepTheBestScoreEachCupOnceAndCompleteAtTheCourseCount) {
    UserBase* ub = NewStore();
    // One course: the first pass completes the licence.
    EXPECT_TRUE(ub->LicenseCoursePassed(VehicleClass::Rally2WD, 1, 40.0f, CupType::Bronz, false));
    EXPECT_TRUE(ub->licenseDB()->FindLicense(VehicleClass::Rally2WD)->completed);

    struct Pass {
        int index;
        float score;
        CupType cup;
        // Whether the cup counts: with false the course and its score are recorded but the cup is
        // not.
        bool won;
        bool completed;  // expected result
        float best;      // expected score of the course afterwards
        std::vector<CupType> cups;
    };
    // A lower score is better. For course 2, 50 is stored, 55 changes nothing, 45 replaces it, and
    // 46 keeps 45 but still adds the Gold cup. The result turns true only once courses 1, 2 and 3
    // have all been passed, and it stays true on a repeat.
    const Pass passes[] = {
        {2, 50.0f, CupType::Silver, true, false, 50.0f, {CupType::Silver}},
        {2, 55.0f, CupType::Gold, false, false, 50.0f, {CupType::Silver}},   // slower, cup not won
        {2, 45.0f, CupType::Silver, true, false, 45.0f, {CupType::Silver}},  // cup held already
        {2, 46.0f, CupType::Gold, true, false, 45.0f, {CupType::Silver, CupType::Gold}},
        {1, 60.0f, CupType::Bronz, false, false, 60.0f, {}},
        {3, 70.0f, CupType::Gold, true, true, 70.0f, {CupType::Gold}},
        {3, 69.0f, CupType::Gold, true, true, 69.0f, {CupType::Gold}},
    };
    for (const Pass& p : passes) {
        SCOPED_TRACE(testing::Message() << "course " << p.index << " score " << p.score);
        EXPECT_EQ(ub->LicenseCoursePassed(VehicleClass::GroupB, p.index, p.score, p.cup, p.won), p.completed);
        const UserLicenseCourse* c = ub->FindUserLicense(VehicleClass::GroupB)->FindCourseByInd(p.index);
        // The record is dereferenced below, so the test has to stop if the course was not stored.
        ASSERT_NE(c, nullptr);
        EXPECT_FLOAT_EQ(c->score, p.best);
        EXPECT_EQ(c->cups, p.cups);
        EXPECT_TRUE(ub->licenseDB()->FindLicense(VehicleClass::GroupB)->GetCourseByInd(p.index)->completed);
    }
    // Seven passes, but repeats of a course count once.
    EXPECT_EQ(ub->GetFinishedCourseCount(VehicleClass::GroupB), 3);
    EXPECT_FLOAT_EQ(ub->GetCourseScore(VehicleClass::GroupB, 2), 45.0f);
    // A course without a record gives 0 and not an error.
    EXPECT_EQ(ub->GetCourseScore(VehicleClass::GroupB, 9), 0.0f);
    EXPECT_EQ(ub->GetFinishedCourseCount(VehicleClass::Crossover), 0);
    EXPECT_EQ(ub->FindUserLicense(VehicleClass::Crossover), nullptr);
    EXPECT_TRUE(ub->UserHasLicense(VehicleClass::GroupB));
    EXPECT_TRUE(ub->UserHasLicense(VehicleClass::Crossover)) << "a class without a licence needs none";
    EXPECT_TRUE(ub->AllLicensesCompleted());
    EXPECT_FALSE(ub->AllLicensesGold()) << "course 1 of GroupB has no gold";
    // Saved at each pass: the next start has the same licences in the catalogue.
    UserBase* next = NewStore();
    EXPECT_TRUE(next->IsLicenseCompleted(VehicleClass::GroupB));
    EXPECT_TRUE(next->licenseDB()->FindLicense(VehicleClass::GroupB)->completed);
    EXPECT_EQ(next->FindUserLicense(VehicleClass::GroupB)->courses.size(), 3u);
}

TEST_F(UserBaseProgressTest, AllLicensesGoldNeedsGoldOnEveryRecordedCourse) {
    UserBase* ub = NewStore();
    // With no course recorded the answer is false; an empty list does not count as all gold.
    EXPECT_FALSE(ub->AllLicensesGold());
    ub->LicenseCoursePassed(VehicleClass::Rally2WD, 1, 10.0f, CupType::Gold, true);
    // Rally2WD is complete after its single course, but GroupB still has none.
    EXPECT_FALSE(ub->AllLicensesCompleted());
    for (int i = 1; i <= 3; ++i) ub->LicenseCoursePassed(VehicleClass::GroupB, i, 10.0f, CupType::Gold, true);
    EXPECT_TRUE(ub->AllLicensesGold());
}

TEST_F(UserBaseProgressTest, CareerEventsAndRanks) {
    UserBase* ub = NewStore();
    ub->CompleteEvent("S1", "e1");
    ub->CompleteEvent("S1", "e1");
    // The repeated event is recorded once, and the season has a single entry that holds its
    // events.
    ASSERT_EQ(ub->userEvents.size(), 1u);
    EXPECT_EQ(ub->userEvents[0].events, std::vector<std::string>{"e1"});
    EXPECT_FALSE(ub->careerDB()->FindSeason("S1")->completed);
    ub->CompleteEvent("S1", "e2");
    EXPECT_TRUE(ub->careerDB()->FindSeason("S1")->completed);
    EXPECT_FALSE(ub->AllSeasonsCompleted());
    ub->CompleteEvent("S2", "f1");
    EXPECT_TRUE(ub->AllSeasonsCompleted());
    ub->CompleteEvent("NoSeason", "x");  // recorded, no catalogue season to mark
    // One entry per season: S1, S2 and NoSeason.
    EXPECT_EQ(ub->userEvents.size(), 3u);

    EXPECT_FALSE(ub->HasEventRank("e1", 1)) << "no ranks yet";
    ub->AddEventRank("e1", 2);
    ub->AddEventRank("e1", 2);
    // Unlike finished events, ranks are not checked for repeats, so two equal calls give two
    // entries.
    EXPECT_EQ(ub->userEventRanks.size(), 2u);
    EXPECT_TRUE(ub->HasEventRank("e1", 2));
    EXPECT_FALSE(ub->HasEventRank("e1", 1));
    EXPECT_FALSE(ub->HasEventRank("e2", 2));
    // The rank query reloads what is stored.
    ub->userEventRanks.clear();
    // Only the list in memory was cleared, so a true answer shows that AddEventRank had saved the
    // rank.
    EXPECT_TRUE(ub->HasEventRank("e1", 2));
    EXPECT_EQ(NewStore()->userEvents.size(), 3u);
}

TEST_F(UserBaseProgressTest, DailyRewardsInvitesFreeOffersStatisticsAndVehicles) {
    UserBase* ub = NewStore();
    // The claims follow each other at once: a reward stays available directly after a claim until
    // the count reaches kDailyRewards.
    for (int i = 0; i < kDailyRewards; ++i) {
        EXPECT_TRUE(ub->HasDailyRewards());
        ub->ClaimDailyReward();
    }
    EXPECT_FALSE(ub->HasDailyRewards()) << "7 of 7 claimed";
    EXPECT_GT(ub->dailyRewardsLastClaimTime, 0);
    UserBase* next = NewStore();
    EXPECT_EQ(next->dailyRewardsClaimedDay, kDailyRewards);
    EXPECT_EQ(next->dailyRewardsLastClaimTime, ub->dailyRewardsLastClaimTime);

    EXPECT_EQ(ub->GetLastServicesSync(), 0);
    ub->UpdateLastServicesSync();
    // The bound is large enough to tell Unix time in seconds from a counter or the engine's
    // running time.
    EXPECT_GT(ub->GetLastServicesSync(), 1'600'000'000);
    EXPECT_FALSE(ub->isProfileResetted());

    // The repeated "a" is kept once, so one removal clears it; removing the unknown "zzz" changes
    // nothing, which leaves "b".
    ub->AddInvite("a");
    ub->AddInvite("a");
    ub->AddInvite("b");
    ub->RemoveInvite("a");
    ub->RemoveInvite("zzz");
    EXPECT_EQ(ub->invites, std::vector<std::string>{"b"});

    // Free offers: exact operation names only; anything else is never usable nor recorded.
    struct Offer {
        const char* tip;
        bool usableBefore;
        std::vector<int> usedAfter;
    };
    // The rows run in order on one store. The first Rate records 0, the second finds it used, and
    // "rate" fails because the case must match. Youtube then adds 6 behind the 0.
    const Offer offers[] = {
        {"Rate", true, {0}},
        {"Rate", false, {0}},
        {"rate", false, {0}},
        {"NoSuchThing", false, {0}},
        {"", false, {0}},
        {"Youtube", true, {0, 6}},
    };
    for (const Offer& o : offers) {
        SCOPED_TRACE(o.tip);
        MarketBedava item{o.tip};
        // Asked before the offer is added, because adding a valid one makes it unusable.
        EXPECT_EQ(ub->CanUseFreeProduct(item), o.usableBefore);
        ub->AddLocalFreeProduct(item);
        EXPECT_EQ(ub->usedFreeProducts, o.usedAfter);
    }
    EXPECT_EQ(NewStore()->usedFreeProducts, (std::vector<int>{0, 6}));

    GameData race;
    race.gameTime = 61.5f;
    race.totalDrift = 300.0f;
    ub->UpdateStatics(ModeClass::Arena, "ForestCircuit", race);
    EXPECT_TRUE(ub->statics.modeStats.empty()) << "never a mode statistic";
    ASSERT_EQ(ub->statics.trackStats.size(), 1u);
    // Read through a new store, so the best time must have been saved by UpdateStatics itself.
    EXPECT_FLOAT_EQ(NewStore()->statics.GetBestTime(std::nullopt, "ForestCircuit"), 61.5f);

    // Vehicles: owned once; a car without a free style has no current style.
    Vehicle* car = ub->vehicleDB()->vehiclesById.at("VireoLark");
    ub->AddVehicleToInventory(car);
    ub->AddVehicleToInventory(car);
    // A null vehicle is ignored: after three calls the inventory still holds one car.
    ub->AddVehicleToInventory(nullptr);
    EXPECT_EQ(ub->vehicleInventory.vehicles.size(), 1u);
    Vehicle* paid = ub->vehicleDB()->vehiclesById.at("KovanRook");
    // Every style gets a price, which leaves this car without a free one to start with.
    for (VehicleStyle& s : paid->stickers) s.price = 100;
    ub->AddVehicleToInventory(paid);
    ASSERT_EQ(ub->vehicleInventory.vehicles.size(), 2u);
    EXPECT_TRUE(ub->vehicleInventory.vehicles[1].stickers.empty());
    EXPECT_EQ(ub->vehicleInventory.vehicles[1].currentStyleId, "");
    EXPECT_EQ(NewStore()->vehicleInventory.vehicles.size(), 0u) << "the caller saves the inventory";
}
