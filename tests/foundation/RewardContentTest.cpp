// The achievement and daily-reward catalogues: as shipped, without their files, one bad value at
// a time refused with file, field and reason; the achievement list's preparation and additions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "foundation/AchievementsDB.h"
#include "foundation/ContentError.h"
#include "foundation/ContentLoader.h"
#include "foundation/DailyRewardsDB.h"
#include "foundation/VehicleDB.h"
#include "tests/foundation/LogCapture.h"
#include "tests/support/TempDirectory.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// Tests that change or remove files work on a copy of this directory, so the shipped content stays
// as it is for the others.
const std::string kContent = RALLY_CONTENT_DIR;

// A missing or malformed file makes the parse throw, which fails the test at once instead of
// carrying on with an empty document.
json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return json::parse(in);
}

// Fills both ids with the same value, the state Init would leave behind. The test of Init passes
// an empty id and sets androidId by hand.
Achievement Named(const std::string& id, const std::string& title) {
    Achievement a;
    a.title = title;
    a.androidId = id;
    a.achievementId = id;
    return a;
}
}  // namespace

TEST(RewardContent, ShippedCataloguesCoverEveryMeasureAndEndTheWeekWithACar) {
    AllSettings settings = ContentLoader::LoadAll(kContent);
    const auto& achievements = settings.assets.achievementsDB->achievements;
    std::set<Parameter> measured;
    std::set<std::string> ids;
    for (const Achievement& a : achievements) {
        SCOPED_TRACE(a.title);
        // insert() reports false in second for an id already in the set, so a duplicate fails
        // under the title of the entry that repeats it.
        EXPECT_TRUE(ids.insert(a.achievementId).second);
        EXPECT_EQ(a.achievementId, a.androidId);
        EXPECT_FALSE(a.description.empty());
        // Fatal, because an achievement without conditions would add nothing to the measures
        // gathered below.
        ASSERT_FALSE(a.conditions.empty());
        for (const AchieveCondition& c : a.conditions) measured.insert(c.param);
    }
    // The set drops repeats, so 8 means eight different measures, however many conditions use each
    // of them.
    EXPECT_EQ(measured.size(), 8u) << "every measure has an achievement";

    const auto& days = settings.assets.dailyRewardsDB->dailyRewards;
    ASSERT_EQ(days.size(), 7u);
    // Runs over the first six days and leaves out the last, which gives a car. Each coin day has
    // to pay strictly more than the one before; the first has none to compare with.
    for (size_t i = 0; i + 1 < days.size(); ++i) {
        EXPECT_EQ(days[i].rewardType, DailyRewardType::Coin);
        if (i > 0) EXPECT_GT(days[i].coin, days[i - 1].coin) << "day " << i + 1;
    }
    EXPECT_EQ(days.back().rewardType, DailyRewardType::Car);
    // Init has to run before the vehicles are looked up by id on the next line.
    settings.assets.vehicleDB->Init();
    EXPECT_EQ(settings.assets.vehicleDB->vehiclesById.count(days.back().vehicleId), 1u);
}

TEST(RewardContent, WithoutTheFilesThereIsNothingToEarnOrClaim) {
    TempDirectory dir;
    // The whole content is copied, so the two removed files are the only difference from a normal
    // load.
    fs::copy(kContent, dir.path(), fs::copy_options::recursive);
    fs::remove(dir.path() / "achievements.json");
    fs::remove(dir.path() / "dailyRewards.json");
    AllSettings settings = ContentLoader::LoadAll(dir.path().string());
    // Without their files the catalogues must still exist, only empty, so callers need no null
    // check. It is fatal because the next lines go through both pointers.
    ASSERT_TRUE(settings.assets.achievementsDB && settings.assets.dailyRewardsDB);
    EXPECT_TRUE(settings.assets.achievementsDB->achievements.empty());
    EXPECT_TRUE(settings.assets.dailyRewardsDB->dailyRewards.empty());
}

// One change to a shipped file per row; the load's error starts with `expected`.
TEST(RewardContent, BadValuesAreRefusedNamingFileFieldAndReason) {
    // The field in the error can differ from the changed one: giving achievements[3] an androidId
    // that is already taken is reported as a duplicate achievementId, since the one id is taken
    // from the other.
    struct Row {
        const char* file;
        const char* pointer;  // JSON pointer of the changed value
        const char* value;    // the new value as JSON; nullptr removes the field
        const char* expected;
    } rows[] = {
        {"dailyRewards.json", "/dailyRewards/6/vehicleId", R"("Ghost")", "dailyRewards.json: dailyRewards[6].vehicleId: no vehicle with id \"Ghost\" in vehicles.json"},
        {"dailyRewards.json", "/dailyRewards/6/vehicleId", nullptr, "dailyRewards.json: dailyRewards[6].vehicleId: missing field"},
        {"dailyRewards.json", "/dailyRewards/2/coin", "0", "dailyRewards.json: dailyRewards[2].coin: a coin reward gives at least 1 coin"},
        {"dailyRewards.json", "/dailyRewards/2/coin", "-5", "dailyRewards.json: dailyRewards[2].coin: must not be negative"},
        {"dailyRewards.json", "/dailyRewards/2/vehicleId", R"("VireoLark")", "dailyRewards.json: dailyRewards[2].vehicleId: a coin reward names no car"},
        {"dailyRewards.json", "/dailyRewards/0/rewardType", R"("Gem")", "dailyRewards.json: dailyRewards[0].rewardType: unknown value"},
        {"dailyRewards.json", "/dailyRewards/0/amount", "3", "dailyRewards.json: dailyRewards[0].amount: unknown field"},
        {"dailyRewards.json", "/dailyRewards/1", "{}", "dailyRewards.json: dailyRewards[1]: empty entry"},
        {"achievements.json", "/achievements/3/androidId", R"("ach_first_event")", "achievements.json: achievements[3].achievementId: duplicate id \"ach_first_event\""},
        {"achievements.json", "/achievements/0/androidId", nullptr, "achievements.json: achievements[0].androidId: missing field"},
        {"achievements.json", "/achievements/0/mode", R"("Drag")", "achievements.json: achievements[0].mode: unknown mode class \"Drag\""},
        {"achievements.json", "/achievements/0/conditions/0/season", R"("Winter")", "achievements.json: achievements[0].conditions[0].season: no season with id \"Winter\" in career.json"},
        {"achievements.json", "/achievements/0/conditions/0/season", nullptr, "achievements.json: achievements[0].conditions[0].season: an event condition names its season"},
        {"achievements.json", "/achievements/4/conditions/0/param", R"("TopSpeed")", "achievements.json: achievements[4].conditions[0].param: unknown value"},
        {"achievements.json", "/achievements/4/conditions/0/checkTime", R"("Later")", "achievements.json: achievements[4].conditions[0].checkTime: unknown value"},
        {"achievements.json", "/achievements/4/conditions", "[]", "achievements.json: achievements[4].conditions: an achievement needs at least one condition"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.file) + row.pointer);
        // A fresh copy for each row, so one bad value cannot hide behind another left over from an
        // earlier row.
        TempDirectory dir;
        fs::copy(kContent, dir.path(), fs::copy_options::recursive);
        json doc = ReadJson(dir.path() / row.file);
        // Indexes in the pointer count from 0, as in the messages: /dailyRewards/6 is the seventh
        // day.
        json::json_pointer ptr(row.pointer);
        // Writing through the pointer also adds a member that is not there yet, which is how the
        // unknown field "amount" and the vehicleId of a coin day get in. Removal has to go through
        // the parent object instead.
        if (row.value) doc[ptr] = json::parse(row.value);
        else doc[ptr.parent_pointer()].erase(ptr.back());
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before the loader reads it.
        std::ofstream(dir.path() / row.file) << doc.dump(1);
        // Stays in place when nothing is thrown, so the comparison fails with a readable text. An
        // exception of another type is not caught and fails the test as well.
        std::string error = "(loaded without error)";
        try {
            ContentLoader::LoadAll(dir.path().string());
        } catch (const ContentError& e) {
            error = e.what();
        }
        // Position 0 means the message starts with the expected text, so more detail may follow
        // it, but nothing may come before it.
        EXPECT_EQ(error.find(row.expected), 0u) << "got: " << error;
    }
}

TEST(RewardContent, InitClearsProgressAndIndexesFirstOfEachId) {
    AchievementsDB db;
    // The achievement ids start out empty and only androidId is filled in, so Init has to derive
    // them. The first two entries share an id on purpose.
    db.achievements = {Named("", "Drifter"), Named("", "Again"), Named("", "Racer")};
    db.achievements[0].androidId = "drift";
    db.achievements[1].androidId = "drift";
    db.achievements[2].androidId = "race";
    // Progress is set on the achievement and on its second condition, because Init has to clear
    // both levels.
    db.achievements[0].completed = true;
    db.achievements[0].conditions.resize(2);
    db.achievements[0].conditions[1].completed = true;
    db.Init();
    EXPECT_FALSE(db.achievements[0].completed);
    EXPECT_FALSE(db.achievements[0].conditions[1].completed);
    EXPECT_EQ(db.achievements[2].achievementId, "race");
    // Three entries with two different ids give an index of two. The list itself keeps all three.
    ASSERT_EQ(db.achievementById.size(), 2u);
    EXPECT_EQ(db.achievementById.at("drift"), &db.achievements[0]);
}

TEST(RewardContent, AddingAnAchievementOnlyWhenItsIdIsNew) {
    LogCapture log;
    AchievementsDB db;
    db.achievements = {Named("drift", "Drifter")};
    db.Init();
    // Same id with another title: the entry already in the list wins, and nothing is logged.
    db.AddAchievementIfNotExist(Named("drift", "Other title"));
    ASSERT_EQ(db.achievements.size(), 1u);
    EXPECT_EQ(db.achievements[0].title, "Drifter");
    EXPECT_EQ(log.lines.size(), 0u);

    // Growing from 1 to 21 entries makes the vector move its elements, so pointers held in the
    // index go stale unless they are renewed. The last one, a19, lands at position 20.
    for (int i = 0; i < 20; ++i) db.AddAchievementIfNotExist(Named("a" + std::to_string(i), "Title " + std::to_string(i)));
    ASSERT_EQ(db.achievements.size(), 21u);
    EXPECT_EQ(log.Count("##### GameServices => BAŞARIM DB YE EKLENECEK: Title 7 #####"), 1);
    // The index still points into the list after it grew.
    EXPECT_EQ(db.achievementById.at("drift"), &db.achievements[0]);
    EXPECT_EQ(db.achievementById.at("a19"), &db.achievements[20]);
}
