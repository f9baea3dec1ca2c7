/*
 * Checks how a race mode fills its level values from what it is built with: a track, a career
 * event or a licence, plus the shared mode definition. Tracks bring scene and cup scores, the
 * definition brings cup money, the money limit and the drift factor, and its track list brings the
 * countdown. Track races and licence courses are checked for values gathered from these sources,
 * while a career race writes into the record its event already owns. Definitions and track lists
 * are linked by address, so the tests keep them in locals that outlive the modes using them.
 */
#include <gtest/gtest.h>

#include "foundation/CareerEvent.h"
#include "foundation/License.h"
#include "foundation/ModeCore.h"
#include "foundation/TrackObj.h"
#include "race/Arena.h"
#include "race/Asphalt.h"
#include "race/Career.h"
#include "race/LicenseMode.h"
#include "race/Offroad.h"
#include "race/Rally.h"
#include "race/Training.h"

namespace {

// The scores go in as gold, silver, bronze and no order of size is imposed: 70, 80, 90 suits a
// time and 1500, 1000, 600 suits points. The result is a value, so a caller that lists it in
// trackInfos must first store it in a variable whose address stays good.
TrackObj MakeTrack(const std::string& scene, float gold, float silver, float bronze) {
    TrackObj t;
    t.m_track.sceneName = scene;
    t.m_track.goldCupScore = gold;
    t.m_track.silverCupScore = silver;
    t.m_track.bronzeCupScore = bronze;
    return t;
}

// The money and the 1.5 factor differ from the defaults of 0 and 1, so a value that was not copied
// shows up in the checks. The track list is left at its default for the test to replace.
ModeCore MakeCore(ModeClass cls) {
    ModeCore c;
    c.modeType = cls;
    c.modeMaxMoney = 30000;
    c.modDriftParaCarpan = 1.5f;
    c.goldCupMoney = 5000;
    c.silverCupMoney = 3000;
    c.bronzeCupMoney = 1000;
    return c;
}

}  // namespace

TEST(Mode, TrackRaceSetUp) {
    TrackObj forest = MakeTrack("Forest", 70, 80, 90);
    TrackObj lake = MakeTrack("Lake", 1500, 1000, 600);
    ModeCore core = MakeCore(ModeClass::Arena);
    // Each entry holds track, start time and laps. Forest stands second, so a countdown of 90
    // rather than 45 proves that the entry was found by its track and not by its position.
    core.trackInfos = {{&lake, 45, 3}, {&forest, 90, 2}};

    Arena arena(forest.m_track, &core);
    EXPECT_EQ(arena.modeClass(), ModeClass::Arena);
    EXPECT_EQ(arena.modeCore, &core);
    const LevelValues& lv = *arena.levelValues;
    EXPECT_EQ(lv.missionType, MissionType::Drift);
    EXPECT_EQ(lv.sceneName, "Forest");
    EXPECT_EQ(lv.laps, 1);  // the track info's laps are not used
    EXPECT_FLOAT_EQ(lv.countDownTimer, 90);
    EXPECT_FLOAT_EQ(lv.goldCup.score, 70);
    EXPECT_EQ(lv.goldCup.money, 5000);
    EXPECT_FLOAT_EQ(lv.silverCup.score, 80);
    EXPECT_EQ(lv.silverCup.money, 3000);
    EXPECT_FLOAT_EQ(lv.bronzeCup.score, 90);
    EXPECT_EQ(lv.bronzeCup.money, 1000);
    EXPECT_EQ(lv.modeMaxMoney, 30000);
    EXPECT_FLOAT_EQ(lv.modDriftParaCarpan, 1.5f);
}

// The definition's modeType decides the mission, not the C++ class that is built. The third case
// builds a Training on an Arena definition and still gets Drift; the fourth builds an Arena on a
// Career definition and gets TimeTrial.
TEST(Mode, TrackRaceMissionComesFromTheDefinitionsClass) {
    TrackObj forest = MakeTrack("Forest", 70, 80, 90);
    struct Case {
        ModeClass coreClass;
        bool buildArena;
        MissionType expected;
    };
    for (Case c : {Case{ModeClass::Training, false, MissionType::TimeTrial}, Case{ModeClass::Arena, true, MissionType::Drift},
                   Case{ModeClass::Arena, false, MissionType::Drift}, Case{ModeClass::Career, true, MissionType::TimeTrial}}) {
        ModeCore core = MakeCore(c.coreClass);
        // Both branches are wrapped as pointers to Mode because the conditional operator finds no
        // common type for an Arena and a Training pointer.
        std::unique_ptr<Mode> m = c.buildArena ? std::unique_ptr<Mode>(new Arena(forest.m_track, &core))
                                               : std::unique_ptr<Mode>(new Training(forest.m_track, &core));
        EXPECT_EQ(m->levelValues->missionType, c.expected) << ModeClassName(c.coreClass);
    }
}

TEST(Mode, TrackWithoutTrackInfoHasNoCountdown) {
    TrackObj forest = MakeTrack("Forest", 70, 80, 90);
    TrackObj other = MakeTrack("forest", 0, 0, 0);  // names compare exactly
    ModeCore core = MakeCore(ModeClass::Arena);
    core.trackInfos = {{&other, 60, 1}};
    Arena arena(forest.m_track, &core);
    EXPECT_FLOAT_EQ(arena.levelValues->countDownTimer, 0);

    ModeCore fresh;  // default: one empty track slot
    EXPECT_EQ(fresh.FindTrackInfo(forest.m_track), nullptr);
    Training t(forest.m_track, &fresh);
    EXPECT_FLOAT_EQ(t.levelValues->countDownTimer, 0);
}

TEST(ModeCore, FindTrackInfoReturnsTheFirstMatch) {
    TrackObj a = MakeTrack("A", 0, 0, 0), b = MakeTrack("B", 0, 0, 0), b2 = MakeTrack("B", 0, 0, 0);
    ModeCore core;
    // The empty first entry must be stepped over without reading its track. b and b2 are different
    // objects with the same scene name, so the search for b2 stops at b's entry and gives 3, not
    // 4.
    core.trackInfos = {{nullptr, 1, 1}, {&a, 2, 1}, {&b, 3, 1}, {&b2, 4, 1}};
    ASSERT_NE(core.FindTrackInfo(b2.m_track), nullptr);
    EXPECT_FLOAT_EQ(core.FindTrackInfo(b2.m_track)->startTime, 3);
    EXPECT_EQ(core.FindTrackInfo(MakeTrack("C", 0, 0, 0).m_track), nullptr);
}

TEST(Mode, CareerRaceWritesIntoTheEventsOwnValues) {
    CareerEvent event;
    event.id = "e3";
    event.seasonId = "s1";
    event.levelValues->sceneName = "Canyon";
    event.levelValues->laps = 3;
    event.levelValues->missionType = MissionType::TimeTrial;
    event.levelValues->countDownTimer = 45;
    // A gold prize of 7000 against the definition's 5000 shows whether the event's own prize
    // survives the set-up.
    event.levelValues->goldCup = ScoreMoney(1, 7000);
    ModeCore core = MakeCore(ModeClass::Career);

    Career first(event, &core);
    EXPECT_EQ(first.careerSeasonId, "s1");
    EXPECT_EQ(first.careerEventId, "e3");
    EXPECT_EQ(first.levelValues, event.levelValues);  // the same record, not a copy
    // Mission and countdown are overwritten whatever the event held: TimeTrial becomes Classic and
    // 45 becomes 0.
    EXPECT_EQ(event.levelValues->missionType, MissionType::Classic);
    EXPECT_FLOAT_EQ(event.levelValues->countDownTimer, 0);
    EXPECT_EQ(event.levelValues->modeMaxMoney, 30000);
    EXPECT_EQ(event.levelValues->laps, 3);                 // the designer's values stay
    EXPECT_EQ(event.levelValues->goldCup.money, 7000);

    Career again(event, &core);  // raced twice: the stored values keep Classic and no countdown
    EXPECT_EQ(again.levelValues->missionType, MissionType::Classic);
    EXPECT_FLOAT_EQ(again.levelValues->countDownTimer, 0);
    EXPECT_EQ(again.levelValues->sceneName, "Canyon");
}

TEST(Mode, LicenceCourseStaysClassicUntilACourseIsSelected) {
    License license;
    license.sceneName = "LicenseScene";
    // The list gets its full size before references are taken, since growing it later could move
    // the courses and leave c0, c1 and the mode's course pointer dangling.
    license.courses.resize(2);
    LicenseCourse& c0 = license.courses[0];
    c0.goldCupScore = 20;
    c0.silverCupScore = 25;
    c0.bronzeCupScore = 30;
    c0.replayData = ReplayData(std::make_shared<std::vector<Snapshot>>(3), std::make_shared<std::vector<float>>(3));
    LicenseCourse& c1 = license.courses[1];
    c1.goldCupScore = 40;
    c1.silverCupScore = 45;
    c1.bronzeCupScore = 50;
    ModeCore core = MakeCore(ModeClass::LicenseMode);

    LicenseMode mode(&core, &license, &c0);
    // This reference is bound to the record present after construction. The checks after
    // SelectCourse read mode.levelValues afresh, so they hold even if selecting a course puts
    // another record in its place.
    const LevelValues& lv = *mode.levelValues;
    EXPECT_EQ(lv.missionType, MissionType::Classic);
    EXPECT_EQ(lv.sceneName, "LicenseScene");
    EXPECT_FLOAT_EQ(lv.bronzeCup.score, 30);
    EXPECT_EQ(lv.bronzeCup.money, 1000);
    EXPECT_EQ(lv.modeMaxMoney, 30000);
    EXPECT_EQ(mode.currentLicense, &license);
    EXPECT_EQ(mode.currentCourse, &c0);
    EXPECT_EQ(mode.replayData.snapshots, c0.replayData.snapshots);  // shares the course's lists
    EXPECT_TRUE(mode.replayData.exists());

    mode.SelectCourse(&c1);
    EXPECT_EQ(mode.levelValues->missionType, MissionType::TimeTrial);
    EXPECT_FLOAT_EQ(mode.levelValues->goldCup.score, 40);
    EXPECT_EQ(mode.levelValues->goldCup.money, 5000);
    EXPECT_EQ(mode.levelValues->sceneName, "LicenseScene");
    EXPECT_EQ(mode.currentLicense, &license);
    EXPECT_EQ(mode.currentCourse, &c1);
    EXPECT_FALSE(mode.replayData.exists());  // course 1 has no demonstration run

    mode.SelectCourse(nullptr);  // refused, nothing changes
    EXPECT_EQ(mode.currentCourse, &c1);
}

TEST(LevelValues, CupMoneyAndTargetScore) {
    LevelValues lv;
    lv.goldCup = ScoreMoney(10, 300);
    lv.silverCup = ScoreMoney(20, 200);
    lv.bronzeCup = ScoreMoney(30, 100);
    EXPECT_EQ(lv.GetCupMoney(CupType::Gold), 300);
    EXPECT_EQ(lv.GetCupMoney(CupType::Silver), 200);
    EXPECT_EQ(lv.GetCupMoney(CupType::Bronz), 100);
    EXPECT_EQ(lv.GetCupMoney(static_cast<CupType>(7)), 100);  // outside the enum: bronze
    EXPECT_FLOAT_EQ(lv.GetTargetScore(), 1);                   // Classic: finish first
    // Outside Classic the target is the bronze score, 30 here, the least that still earns a cup.
    for (MissionType m : {MissionType::TimeTrial, MissionType::Drift, MissionType::Survival}) {
        lv.missionType = m;
        EXPECT_FLOAT_EQ(lv.GetTargetScore(), 30);
    }
}

TEST(Mode, ClassesTellTheirModeAndNamesRoundTrip) {
    ModeCore core = MakeCore(ModeClass::Training);
    EXPECT_EQ(Mode().modeClass(), ModeClass::Mode);
    EXPECT_EQ(Training(&core).modeClass(), ModeClass::Training);
    EXPECT_EQ(Career(&core).modeClass(), ModeClass::Career);
    EXPECT_EQ(LicenseMode(&core).modeClass(), ModeClass::LicenseMode);
    EXPECT_EQ(Offroad().modeClass(), ModeClass::Offroad);
    EXPECT_EQ(Rally().modeClass(), ModeClass::Rally);
    EXPECT_EQ(Asphalt().modeClass(), ModeClass::Asphalt);
    EXPECT_EQ(Training(&core).levelValues, nullptr);  // the core alone sets nothing else
    for (ModeClass c : {ModeClass::Mode, ModeClass::Training, ModeClass::Career, ModeClass::Arena, ModeClass::LicenseMode,
                        ModeClass::Offroad, ModeClass::Rally, ModeClass::Asphalt})
        EXPECT_EQ(ModeClassFromName(ModeClassName(c)), c);
    // Names match with exact case, and an unknown one yields no value instead of falling back to
    // some mode.
    EXPECT_EQ(ModeClassFromName("career"), std::nullopt);
}

TEST(Mode, BuildersWithoutADefinitionUseTheDefaults) {
    TrackObj forest = MakeTrack("Forest", 70, 80, 90);
    Training t(forest.m_track, nullptr);
    EXPECT_EQ(t.levelValues->missionType, MissionType::TimeTrial);
    EXPECT_EQ(t.levelValues->goldCup.money, 0);
    EXPECT_FLOAT_EQ(t.levelValues->modDriftParaCarpan, 1);
    CareerEvent e;
    // With no record to write into, Career has to create one and hand it to the event as well. The
    // check against null comes first because two null pointers would also compare equal.
    e.levelValues = nullptr;
    Career c(e, nullptr);
    ASSERT_NE(c.levelValues, nullptr);
    EXPECT_EQ(c.levelValues, e.levelValues);
}
