/*
 * Checks the rules by which races, money, events and vehicles change a player's records, all in
 * memory. A race result goes through UpdateStats into an all-time node, a node for its mode and a
 * node for its track. The best-value queries then read one of these nodes: a given mode selects
 * the mode's node, and GetBestScore goes by track. The remaining tests each pin one small rule of
 * a single type.
 */
#include <gtest/gtest.h>

#include "foundation/GameData.h"
#include "profile/UserEvent.h"
#include "profile/UserFinance.h"
#include "profile/UserStatics.h"
#include "profile/UserVehicle.h"

namespace {
// Builds a race result with only time and drift set; the other fields keep their defaults.
GameData Race(float time, float drift) {
    GameData d;
    d.gameTime = time;
    d.totalDrift = drift;
    return d;
}
}  // namespace

TEST(StatNodeTest, BestTimeIgnoresZeroAndKeepsTheShorter) {
    struct Case {
        float before, time, after;
    } cases[] = {
        {0, 12.5f, 12.5f},   // first time stored
        {12.5f, 0, 12.5f},   // 0 is no time
        {12.5f, 13, 12.5f},  // slower keeps the best
        {12.5f, 11, 11},     // faster replaces it
    };
    for (const Case& c : cases) {
        StatNode n;
        n.bestTime = c.before;
        n.SetBestTime(c.time);
        EXPECT_FLOAT_EQ(n.bestTime, c.after) << c.before << " then " << c.time;
    }
}

// The total sums every call, 300 + 300 + 100 = 700, while the best stays at 300 until 301 beats
// it.
TEST(StatNodeTest, DriftAddsToTotalAndReplacesBestOnlyWhenStrictlyLarger) {
    StatNode n;
    n.SetDrift(300);
    n.SetDrift(300);
    n.SetDrift(100);
    EXPECT_FLOAT_EQ(n.totalDrift, 700);
    EXPECT_FLOAT_EQ(n.bestDrift, 300);
    n.SetDrift(301);
    EXPECT_FLOAT_EQ(n.bestDrift, 301);
}

// Nothing has been recorded yet, so a lookup that finds no node must answer 0, with or without a
// mode or track.
TEST(UserStaticsTest, FreshStatisticsAnswerZeroEverywhere) {
    UserStatics s;
    for (auto mode : {std::optional<ModeClass>{}, std::optional<ModeClass>{ModeClass::Training}})
        for (const char* track : {"", "ForestCircuit"}) {
            EXPECT_EQ(s.GetBestTime(mode, track), 0);
            EXPECT_EQ(s.GetBestDrift(mode, track), 0);
        }
    for (ScoreType t : {ScoreType::Drift, ScoreType::TimeTrial, ScoreType::Distance, ScoreType::Overtake})
        EXPECT_EQ(s.GetBestScore(t, "ForestCircuit"), 0);
}

// Three races give 500 + 200 + 900 = 1600 total drift, a shortest time of 58 and a best drift of
// 900. Modes are recorded by name but queried by ModeClass, so the two must correspond.
TEST(UserStaticsTest, UpdateStatsFillsAllTimeModeAndTrackNodes) {
    UserStatics s;
    s.UpdateStats(std::string("Training"), "ForestCircuit", Race(61, 500));
    s.UpdateStats(std::string("Training"), "ForestCircuit", Race(58, 200));
    s.UpdateStats(std::string("Arena"), "HarbourSprint", Race(70, 900));

    ASSERT_EQ(s.modeStats.size(), 2u);
    ASSERT_EQ(s.trackStats.size(), 2u);
    EXPECT_FLOAT_EQ(s.allTimeStats.totalDrift, 1600);
    EXPECT_FLOAT_EQ(s.GetBestTime(std::nullopt, ""), 58);
    EXPECT_FLOAT_EQ(s.GetBestDrift(std::nullopt, ""), 900);
    EXPECT_FLOAT_EQ(s.GetBestTime(ModeClass::Training, "HarbourSprint"), 58) << "a mode query ignores the track";
    EXPECT_FLOAT_EQ(s.GetBestDrift(ModeClass::Arena, ""), 900);
    EXPECT_EQ(s.GetBestTime(ModeClass::Career, "ForestCircuit"), 0) << "no fallback from a mode to the track";
    EXPECT_FLOAT_EQ(s.GetBestScore(ScoreType::TimeTrial, "ForestCircuit"), 58);
    // The best single race on the track, not the 500 + 200 = 700 driven there in total.
    EXPECT_FLOAT_EQ(s.GetBestScore(ScoreType::Drift, "ForestCircuit"), 500);
    EXPECT_EQ(s.GetBestScore(ScoreType::Distance, "ForestCircuit"), 0);
    EXPECT_EQ(s.GetBestScore(ScoreType::Overtake, ""), 0);
}

TEST(UserStaticsTest, EmptyModeNameCountsAndEmptyTrackTouchesNoTrack) {
    UserStatics s;
    s.UpdateStats(std::string(""), "", Race(40, 10));
    ASSERT_EQ(s.modeStats.size(), 1u);
    EXPECT_EQ(s.modeStats[0].mode, "");
    EXPECT_TRUE(s.trackStats.empty());
    // The mode is absent here, so only the track gains a node; the mode count stays at 1.
    s.UpdateStats(std::nullopt, "ForestCircuit", Race(40, 10));
    EXPECT_EQ(s.modeStats.size(), 1u) << "an absent mode skips the mode statistics";
    EXPECT_EQ(s.trackStats.size(), 1u);
}

// Each call adds its rounded distance: 2.5 gives 2, 3.5 gives 4 and 0.4 gives 0, so 6 in all.
// Rounding halves up would give 7, cutting off the fraction 5.
TEST(UserStaticsTest, TotalDistanceRoundsHalfToEven) {
    UserStatics s;
    s.SetTotalDistance(2.5f);
    s.SetTotalDistance(3.5f);
    s.SetTotalDistance(0.4f);
    EXPECT_EQ(s.allTimeStats.totalDistance, 6);
}

// A balance equal to the price is enough, and the two currencies are never combined.
TEST(UserFinanceTest, HasAmountReadsThePriceCurrencyOnly) {
    UserFinance f(100, 0);
    EXPECT_TRUE(f.HasAmount(PriceType::Money, 100));
    EXPECT_FALSE(f.HasAmount(PriceType::Gold, 1));
    f.money = 99;
    f.gold = 1000;
    EXPECT_FALSE(f.HasAmount(PriceType::Money, 100)) << "gold never pays a money price";
    EXPECT_TRUE(f.HasAmount(PriceType::Gold, 1000));
}

// Completing E1 again changes nothing, and the ids stay in the order of their first completion.
TEST(UserEventTest, CompleteEventRecordsEachIdOnce) {
    UserEvent e("S1");
    e.CompleteEvent("E1");
    e.CompleteEvent("E1");
    e.CompleteEvent("E2");
    EXPECT_EQ(e.events, (std::vector<std::string>{"E1", "E2"}));
    EXPECT_TRUE(e.IsEventCompleted("E2"));
    EXPECT_FALSE(e.IsEventCompleted("E3"));
}

// The constructor picks the first sticker as the current style, so it must cope with a list that
// has no first element.
TEST(UserVehicleTest, FirstStickerIsCurrentAndEmptyListLeavesItUnset) {
    UserVehicle none("car", -1, 1, {});
    EXPECT_EQ(none.currentStyleId, "");
    UserVehicle two("car", -1, 1, {"red", "blue"});
    EXPECT_EQ(two.currentStyleId, "red");
    EXPECT_FALSE(two.licensed);
}
