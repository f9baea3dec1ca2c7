// Whole career, arena and licence races through `rally --play`, headless with no renderer: the
// player holds the throttle and the driving assist steers. A career race has three opponents on
// the grid; a licence course is started in its licence scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "tests/app/PlayRun.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/save/SaveStore.h"
#include "profile/UserBase.h"
#include "profile/UserEvent.h"
#include "profile/UserEventRank.h"
#include "foundation/UserLicense.h"
#include "profile/UserFinance.h"
#include "tests/support/FileText.h"

namespace {
namespace fs = std::filesystem;

constexpr int kFreshMoney = 36000;  // a new profile's money

// The event's entry in the shipped career.json.
nlohmann::json EventEntry(const std::string& seasonId, const std::string& eventId) {
    const auto career = nlohmann::json::parse(ReadFileText(fs::path(RALLY_CONTENT_DIR) / "career.json"));
    for (const auto& s : career.at("seasons"))
        if (s.at("id") == seasonId)
            for (const auto& e : s.at("events"))
                if (e.at("id") == eventId) return e;
    return {};
}

// The licence of the class in the shipped licenses.json.
nlohmann::json LicenceEntry(const std::string& vehicleClass) {
    const auto licences = nlohmann::json::parse(ReadFileText(fs::path(RALLY_CONTENT_DIR) / "licenses.json"));
    for (const auto& l : licences.at("licenses"))
        if (l.at("vehicleClass") == vehicleClass) return l;
    return {};
}

class ModeRace : public ::testing::Test {
protected:
    void SetUp() override { run_.Open("rally_mode_"); }
    void TearDown() override { run_.Close(HasFailure()); }

    /// One race of `play` (MODE:WHAT) on the profile in `data` (fresh when missing); the exit
    /// code, the report in `report`.
    int Race(const std::string& play, const std::string& script, nlohmann::json& report, const fs::path& data,
             const std::vector<std::string>& extra = {}) {
        const int code = run_.Race(play, script, report, data, extra);
        reportText = run_.reportText;
        return code;
    }

    /// The four racers of the report: ranks 1..4 once each, the player's the race's rank.
    void ExpectRankedField(const nlohmann::json& r) {
        const nlohmann::json& field = r["career"]["racers"];
        ASSERT_EQ(field.size(), 4u) << reportText;
        std::set<int> ranks;
        for (const auto& racer : field) ranks.insert(racer["rank"].get<int>());
        EXPECT_EQ(ranks, (std::set<int>{1, 2, 3, 4})) << reportText;
        EXPECT_EQ(field[0]["racer"], "player");
        EXPECT_EQ(field[0]["rank"], r["rank"]);
        // Every car drove the route up to the finish, the opponents close behind the winner,
        // and the ranks follow the progress.
        const float length = r["career"]["routeLength"].get<float>();
        EXPECT_GT(length, 1000.0f);
        for (const auto& racer : field) {
            EXPECT_GT(racer["progress"].get<float>(), 0.9f * length) << racer["racer"] << "\n" << reportText;
            EXPECT_LE(racer["progress"].get<float>(), length) << racer["racer"];
            for (const auto& other : field) {
                if (racer["rank"] < other["rank"]) {
                    EXPECT_GE(racer["progress"], other["progress"]) << reportText;
                }
            }
        }
    }

    PlayRun run_;
    const fs::path& dir_ = run_.dir;
    std::string reportText;
};
}  // namespace

// A win completes the event: the gold money the first time, the consolation money when the same
// rank is reached again; the profile keeps the completed event, the rank and the money.
TEST_F(ModeRace, CareerWinCompletesTheEventAndPaysItsGoldCupOnce) {
    const nlohmann::json entry = EventEntry("Clubman", "Clubman2");
    ASSERT_FALSE(entry.is_null());
    const fs::path data = dir_ / "profile";
    nlohmann::json first, second;
    ASSERT_EQ(Race("career:Clubman/Clubman2", "0 key_down Up\n", first, data), 0);
    ASSERT_TRUE(first.is_object()) << reportText;
    EXPECT_EQ(first["mode"], "career");
    EXPECT_EQ(first["track"], entry["levelValues"]["sceneName"]);
    EXPECT_EQ(first["mission"], "Classic");
    EXPECT_EQ(first["racers"], 4) << "the player and three opponents";
    EXPECT_EQ(first["vehicle"], "VireoLark") << "the player's own car is of the season's class";
    EXPECT_EQ(first["career"]["season"], "Clubman");
    EXPECT_EQ(first["career"]["event"], "Clubman2");
    ExpectRankedField(first);
    ASSERT_EQ(first["rank"], 1) << reportText;
    EXPECT_EQ(first["completed"], true);
    EXPECT_EQ(first["cup"], "gold");
    EXPECT_EQ(first["cupMoney"], entry["levelValues"]["goldCup"]["money"]) << "the event's own cup money";
    EXPECT_EQ(first["money"].get<int>(), first["driftMoney"].get<int>() + first["cupMoney"].get<int>());
    EXPECT_EQ(first["moneyPaid"], first["money"]);
    EXPECT_EQ(first["balanceBefore"], kFreshMoney);

    ASSERT_EQ(Race("career:Clubman/Clubman2", "0 key_down Up\n", second, data), 0);
    ASSERT_TRUE(second.is_object()) << reportText;
    ASSERT_EQ(second["rank"], 1) << reportText;
    EXPECT_EQ(second["balanceBefore"], first["balanceAfter"]);
    EXPECT_EQ(second["cupMoney"], 0) << "gold at this event was paid already";
    const int consolation = second["money"].get<int>() - second["driftMoney"].get<int>();
    EXPECT_GE(consolation, 100);
    EXPECT_LE(consolation, 799);

    SaveStore store(data);
    UserFinance finance;
    ASSERT_TRUE(store.Load(UserBase::kFinanceKey, finance).ok());
    EXPECT_EQ(finance.money, kFreshMoney + first["money"].get<int>() + second["money"].get<int>());
    std::vector<UserEvent> events;
    ASSERT_TRUE(store.Load(UserBase::kEventsKey, events).ok());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].seasonId, "Clubman");
    EXPECT_EQ(events[0].events, (std::vector<std::string>{"Clubman2"}));
    std::vector<UserEventRank> ranks;
    ASSERT_TRUE(store.Load(UserBase::kEventRanksKey, ranks).ok());
    ASSERT_EQ(ranks.size(), 1u) << "the second win at rank 1 adds no record";
    EXPECT_EQ(ranks[0].eventId, "Clubman2");
    EXPECT_EQ(ranks[0].rank, 1);
}

// A season of another class than the player's car races the first car of its garage, or the
// garage car asked for.
TEST_F(ModeRace, CareerSeasonOfAnotherClassRacesACarOfItsGarage) {
    const struct { std::vector<std::string> extra; const char* vehicle; } cases[] = {
        {{}, "ArvenaBastion"},
        {{"--vehicle", "QuillonSolace"}, "QuillonSolace"},
    };
    for (const auto& c : cases) {
        nlohmann::json r;
        const fs::path data = dir_ / (std::string("profile_") + c.vehicle);
        ASSERT_EQ(Race("career:Heritage/Heritage1", "0 key_down Up\n", r, data, c.extra), 0) << c.vehicle;
        ASSERT_TRUE(r.is_object()) << reportText;
        EXPECT_EQ(r["vehicle"], c.vehicle);
        EXPECT_EQ(r["track"], "HarbourSprint");
        ExpectRankedField(r);
    }
}

// An arena run: checkpoints add time until the countdown runs out; without a continue the
// time-out ends the run, which is paid per checkpoint and for the drift.
TEST_F(ModeRace, ArenaRunEndsAtTheTimeOutAndPaysItsCheckpoints) {
    nlohmann::json r;
    ASSERT_EQ(Race("arena:QuarryRing", "0 key_down Up\n", r, dir_ / "profile"), 0);
    ASSERT_TRUE(r.is_object()) << reportText;
    EXPECT_EQ(r["mode"], "arena");
    EXPECT_EQ(r["mission"], "Drift");
    EXPECT_EQ(r["racers"], 1);
    EXPECT_LE(r["countdownLeft"].get<float>(), 0.0f) << "the run ended at the time-out";
    EXPECT_GE(r["checkpoints"].get<int>(), 1) << reportText;
    EXPECT_EQ(r["checkpointMoney"], 100 * r["checkpoints"].get<int>());
    EXPECT_EQ(r["arena"]["timeouts"], 1);
    EXPECT_EQ(r["arena"]["continues"], 0);
    const int rest = r["money"].get<int>() - r["checkpointMoney"].get<int>() - r["driftMoney"].get<int>();
    EXPECT_GE(rest, 100) << "no cup in the arena: the consolation money";
    EXPECT_LE(rest, 799);
    EXPECT_EQ(r["moneyPaid"], r["money"]);
}

// An arena run that buys one continue in the time-up window, drives on and gives up at the
// next time-out: the continue's price (100 a checkpoint) leaves the profile first, the run's
// money comes on top, and the saved finance holds both.
TEST_F(ModeRace, ArenaContinueIsPaidAndTheGiveUpEndsTheRun) {
    // The first window opens near 112 s into this drive: a pay tap lands in it, later ones find
    // no window until the next time-out, where the first give-up tap ends the run.
    std::string script = "0 key_down Up\n";
    for (int t = 100; t <= 118; ++t) script += std::to_string(t) + " tap TimeUpPay\n";
    for (int t = 119; t <= 200; ++t) script += std::to_string(t) + " tap TimeUpGiveUp\n";
    nlohmann::json r;
    const fs::path data = dir_ / "profile";
    ASSERT_EQ(Race("arena:QuarryRing", script, r, data), 0);
    ASSERT_TRUE(r.is_object()) << reportText;
    EXPECT_EQ(r["arena"]["timeouts"], 2) << reportText;
    EXPECT_EQ(r["arena"]["continues"], 1);
    const int checkpoints = r["checkpoints"].get<int>();
    ASSERT_GE(checkpoints, 1);
    const int price = kFreshMoney - r["balanceBefore"].get<int>();
    EXPECT_GE(price, 100) << "the continue was paid before the run";
    EXPECT_LE(price, 100 * checkpoints);
    EXPECT_EQ(price % 100, 0);
    EXPECT_EQ(r["checkpointMoney"], 100 * checkpoints);
    EXPECT_EQ(r["moneyPaid"], r["money"]);
    EXPECT_EQ(r["balanceAfter"].get<int>(), kFreshMoney - price + r["money"].get<int>());

    SaveStore store(data);
    UserFinance finance;
    ASSERT_TRUE(store.Load(UserBase::kFinanceKey, finance).ok());
    EXPECT_EQ(finance.money, r["balanceAfter"].get<int>());
}

// Courses the throttle alone passes within the gold time: the licence's gold money the first
// time, nothing once the cup is held; the player's licence record keeps the course and its cup.
TEST_F(ModeRace, LicenceCoursePassedWithTheThrottlePaysItsCupOnce) {
    const struct { const char* vehicleClass; VehicleClass cls; int course; const char* mission; } cases[] = {
        {"Rally2WD", VehicleClass::Rally2WD, 1, "Drive"},
        {"Rally4WD", VehicleClass::Rally4WD, 6, "Race"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.vehicleClass) + "/" + std::to_string(c.course));
        const nlohmann::json licence = LicenceEntry(c.vehicleClass);
        ASSERT_FALSE(licence.is_null());
        const nlohmann::json& course = licence["courses"][c.course - 1];
        const fs::path data = dir_ / (std::string("profile_") + c.vehicleClass);
        const std::string play = std::string("licence:") + c.vehicleClass + "/" + std::to_string(c.course);
        nlohmann::json first, second;
        ASSERT_EQ(Race(play, "0 key_down Up\n", first, data), 0);
        ASSERT_TRUE(first.is_object()) << reportText;
        EXPECT_EQ(first["mode"], "licence");
        EXPECT_EQ(first["track"], licence["sceneName"]);
        EXPECT_EQ(first["mission"], "TimeTrial");
        EXPECT_EQ(first["vehicle"], licence["vehicleId"]) << "the course's own car";
        const nlohmann::json& result = first["licence"];
        EXPECT_EQ(result["licence"], licence["id"]);
        EXPECT_EQ(result["course"], c.course);
        EXPECT_EQ(result["courseMission"], c.mission);
        EXPECT_EQ(result["completed"], true) << reportText;
        EXPECT_EQ(result["crashed"], false);
        EXPECT_EQ(result["cup"], "gold");
        EXPECT_LE(result["score"].get<float>(), course["goldCupScore"].get<float>());
        EXPECT_EQ(result["score"], first["lapTime"]);
        EXPECT_EQ(first["moneyPaid"], 2500) << "the licence mode's gold money";

        ASSERT_EQ(Race(play, "0 key_down Up\n", second, data), 0);
        ASSERT_TRUE(second.is_object()) << reportText;
        EXPECT_EQ(second["licence"]["cup"], "gold");
        EXPECT_EQ(second["moneyPaid"], 0) << "the gold cup of this course is held already";
        EXPECT_EQ(second["balanceBefore"], first["balanceAfter"]);

        std::map<VehicleClass, UserLicense> records;
        ASSERT_TRUE(SaveStore(data).Load(UserBase::kLicensesKey, records).ok());
        ASSERT_EQ(records.size(), 1u);
        const UserLicense& record = records.begin()->second;
        EXPECT_EQ(record.vehicleClass, c.cls);
        ASSERT_EQ(record.courses.size(), 1u);
        EXPECT_EQ(record.courses[0].index, course["index"].get<int>());
        EXPECT_EQ(record.courses[0].cups, (std::vector<CupType>{CupType::Gold}));
        EXPECT_FALSE(record.completed) << "one course of several";
    }
}

// A brake course driven through its finish box at full throttle fails as a crash and pays nothing.
TEST_F(ModeRace, LicenceBrakeCourseDrivenThroughFailsAsACrash) {
    const nlohmann::json licence = LicenceEntry("Rally2WD");
    ASSERT_EQ(licence["courses"][1]["missionType"], "Brake");
    nlohmann::json r;
    ASSERT_EQ(Race("licence:Rally2WD/2", "0 key_down Up\n", r, dir_ / "profile"), 0);
    ASSERT_TRUE(r.is_object()) << reportText;
    EXPECT_EQ(r["licence"]["courseMission"], "Brake");
    EXPECT_EQ(r["licence"]["crashed"], true) << reportText;
    EXPECT_EQ(r["licence"]["completed"], false);
    EXPECT_EQ(r["licence"]["cup"], "none");
    EXPECT_EQ(r["moneyPaid"], 0);
}

// A drive course finished after its bronze time is not passed: no cup, no money, and the
// player's licence record does not hold the course. The same course at full throttle passes.
TEST_F(ModeRace, LicenceDriveCourseBeyondBronzeFailsOnTime) {
    const nlohmann::json licence = LicenceEntry("Rally2WD");
    const nlohmann::json& course = licence["courses"][0];
    ASSERT_EQ(course["missionType"], "Drive");
    // Held on the brake (the script's clock starts before the start lights) long enough that
    // even a full-throttle run after it is beyond bronze. The course has a demonstration, so its
    // clock fails it the moment bronze is past, before the car gets to the finish.
    const float wait = course["bronzeCupScore"].get<float>() + 2.0f;
    const fs::path data = dir_ / "profile";
    nlohmann::json late;
    ASSERT_EQ(Race("licence:Rally2WD/1",
                   "0 key_down Down\n" + std::to_string(wait) + " key_up Down\n" + std::to_string(wait) + " key_down Up\n",
                   late, data),
              0);
    ASSERT_TRUE(late.is_object()) << reportText;
    EXPECT_EQ(late["licence"]["completed"], false);
    EXPECT_EQ(late["licence"]["crashed"], true) << "failed, not finished";
    EXPECT_EQ(late["licence"]["cup"], "none");
    EXPECT_EQ(late["moneyPaid"], 0);
    std::map<VehicleClass, UserLicense> records;
    SaveStore(data).Load(UserBase::kLicensesKey, records);
    for (const auto& [cls, record] : records) EXPECT_EQ(record.FindCourseByInd(course["index"].get<int>()), nullptr);

    nlohmann::json onTime;
    ASSERT_EQ(Race("licence:Rally2WD/1", "0 key_down Up\n", onTime, data), 0);
    EXPECT_EQ(onTime["licence"]["completed"], true) << reportText;
    EXPECT_EQ(onTime["moneyPaid"], 2500);
}
