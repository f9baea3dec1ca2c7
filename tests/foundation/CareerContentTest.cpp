// career.json through the start-up build with the shipped catalogues: the shipped seasons, and
// one bad value per row naming the file, the field and the reason.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "foundation/CareerContent.h"
#include "foundation/ContentError.h"
#include "foundation/ContentLoader.h"
#include "foundation/GameData.h"
#include "foundation/ModeDB.h"
#include "foundation/TrackObj.h"
#include "foundation/VehicleDB.h"

using nlohmann::json;

namespace {

// RALLY_CONTENT_DIR has to be defined for this translation unit as something a std::string can be
// built from; every test below starts from that folder.
const std::string kContent = RALLY_CONTENT_DIR;

// Gathers the scene names of the tracks listed by the Training modes. A track listed twice counts
// once, because the result is a set. trackObj is followed without a null test, so the mode
// database must already have its tracks linked.
std::set<std::string> TrainingScenes(const ModeDB& modes) {
    std::set<std::string> scenes;
    for (const auto& obj : modes.allModes.modes)
        if (obj->modeCore.modeType == ModeClass::Training)
            for (const ModeTrackInfo& info : obj->modeCore.trackInfos) scenes.insert(info.trackObj->m_track.sceneName);
    return scenes;
}

}  // namespace

// Walks the seasons once and checks garage and events together. Init runs before db.Seasons is
// read; the tests that skip Init take the seasons from allSeasons.careerSeasons instead.
TEST(CareerContent, ShippedSeasonsRaceTheTrainingTracksWithRisingCarLevels) {
    AllSettings settings = ContentLoader::LoadAll(kContent);
    std::vector<std::string> leaderboards;
    settings.assets.Init(leaderboards);
    CareerDB& db = *settings.assets.careerDB;
    // A fatal check, since Seasons[1] is indexed after the loop.
    ASSERT_GE(db.Seasons.size(), 3u);
    const std::set<std::string> training = TrainingScenes(*settings.assets.modeDB);
    std::set<VehicleClass> classes;
    for (Season* s : db.Seasons) {
        ASSERT_NE(s, nullptr);
        // insert returns false in second when the class is already in the set, so the later of two
        // seasons that share a class fails here.
        EXPECT_TRUE(classes.insert(s->vehicleClass).second) << s->id << ": one season per class";
        EXPECT_GE(s->careerEvents.size(), 4u) << s->id;
        EXPECT_LE(s->careerEvents.size(), 6u) << s->id;
        // The season's garage can reach every event's level with some car of its class.
        int top = 0;
        for (const std::string& id : s->vehicles) {
            // at() throws on an id the catalogue does not hold, which ends the test as a failure
            // before car is dereferenced.
            const Vehicle* car = settings.assets.vehicleDB->vehiclesById.at(id);
            EXPECT_EQ(car->vehicleClass, s->vehicleClass) << id;
            // top ends as the best maxUpgradeLevel in the garage: cars reaching 4 and 6 give 6,
            // and an event asking for level 6 passes although one of the cars stops at 4.
            top = std::max(top, car->maxUpgradeLevel);
        }
        // level carries the requirement of the previous event. Equal steps are allowed: 0, 1, 1, 3
        // passes, while 0, 2, 1 fails at the third event. Starting at 0 also refuses a negative
        // first level.
        int level = 0;
        for (const CareerEvent& e : s->careerEvents) {
            EXPECT_EQ(e.seasonId, s->id);
            EXPECT_FALSE(e.completed);
            EXPECT_GE(e.vehicleLevel, level) << e.id << ": requirements never fall within a season";
            EXPECT_LE(e.vehicleLevel, top) << e.id;
            level = e.vehicleLevel;
            const LevelValues& lv = *e.levelValues;
            EXPECT_EQ(lv.missionType, MissionType::Classic);
            EXPECT_TRUE(training.count(lv.sceneName)) << e.id << " races " << lv.sceneName;
            EXPECT_EQ(lv.countDownTimer, 0);
            // The three checks chain to gold > silver > bronze > 0, so even the bronze cup has to
            // pay something.
            EXPECT_GT(lv.goldCup.money, lv.silverCup.money) << e.id;
            EXPECT_GT(lv.silverCup.money, lv.bronzeCup.money) << e.id;
            EXPECT_GT(lv.bronzeCup.money, 0) << e.id;
        }
        // level now holds the last event's requirement. The strict comparison catches a flat
        // season: 1, 1, 1, 1 passes the loop but fails here.
        EXPECT_GT(level, s->careerEvents.front().vehicleLevel) << s->id << ": the last event asks more than the first";
    }
    // Event positions count from 0, so the last of five events is expected at index 4. The cast
    // keeps the comparison between signed values.
    EXPECT_EQ(db.GetEventIndex(1, db.Seasons[1]->careerEvents.back().id),
              static_cast<int>(db.Seasons[1]->careerEvents.size()) - 1);
}

// The cup thresholds read from the file decide the result by finishing rank, as a race scores it.
TEST(CareerContent, ShippedCupRanksScoreAFourCarField) {
    AllSettings settings = ContentLoader::LoadAll(kContent);
    const LevelValues& lv = *settings.assets.careerDB->allSeasons.careerSeasons.front()->season->careerEvents.front().levelValues;
    // Winning a cup and completing the event are separate results: ranks 2 and 3 win a cup but
    // leave completed false, and rank 1 gives both. The last row uses kRacers, the back of the
    // field; its Gold is a filler that is not compared, because won is false.
    const struct { int rank; bool won; CupType cup; bool completed; } cases[] = {
        {1, true, CupType::Gold, true},
        {2, true, CupType::Silver, false},
        {3, true, CupType::Bronz, false},
        {CareerContent::kRacers, false, CupType::Gold, false},
    };
    for (const auto& c : cases) {
        // A new GameData for each row keeps the result of one rank from carrying over into the
        // next.
        GameData d;
        d.Initialize(lv.missionType, lv.GetTargetScore(), lv.countDownTimer, lv.goldCup.score, lv.silverCup.score,
                     lv.bronzeCup.score);
        // Rank and lap time describe the finished race, so they are set after Initialize and
        // before GameOver. The time is 70 in each row, which leaves the rank as the one input that
        // changes.
        d.rank = c.rank;
        d.lapTimer = 70;
        d.GameOver();
        // Both checks run after GameOver, and wonCup, cup and completed are compared once the
        // three calls are done.
        d.CheckCompleted();
        d.CheckCup();
        EXPECT_EQ(d.wonCup, c.won) << "rank " << c.rank;
        if (c.won) {
            EXPECT_EQ(d.cup, c.cup) << "rank " << c.rank;
        }
        EXPECT_EQ(d.completed, c.completed) << "rank " << c.rank;
    }
}

namespace {

// One row of the table below: a single change to career.json and the text its error must contain.
// The members point to string literals, which live as long as the program, so copying a row is
// harmless.
struct BadCareer {
    const char* pointer;  // JSON pointer into career.json
    const char* value;    // the new value as JSON text; nullptr removes the field
    const char* expected;
};

// Applies one change to the shipped files in memory, builds the settings from them and returns the
// error text; nothing is written to disk. Exceptions other than ContentError are not caught and
// fail the calling test. The fallback text matches no expected message, so a bad value that loads
// is reported too.
std::string BuildErrorWith(const BadCareer& c) {
    ContentFiles files = ContentLoader::ReadFiles(kContent);
    json::json_pointer ptr(c.pointer);
    // The text "null" stores a JSON null, while a null pointer removes the field. Assigning
    // through the pointer creates a key that is not there, which is how the rows for vehicleLvl
    // and lap add an unknown field. Removal goes through the parent: for
    // /seasons/0/events/0/levelValues/silverCup it erases silverCup from levelValues. The parent
    // has to be an object, because the key is passed as text.
    if (c.value) files.career[ptr] = json::parse(c.value);
    else files.career[ptr.parent_pointer()].erase(ptr.back());
    try {
        ContentLoader::Build(files);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(loaded without error)";
}

class CareerContentBad : public ::testing::TestWithParam<BadCareer> {};

}  // namespace

TEST_P(CareerContentBad, NamesFileFieldAndReason) {
    const BadCareer& c = GetParam();
    const std::string error = BuildErrorWith(c);
    // The expected text may stand anywhere in the message, so a row can leave out part of a long
    // one.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
}

// Indexes in the pointers and in the messages both count from 0. Some limits depend on other data:
// level 7 is refused because the first season's garage ends at 6, and cutting the garage of
// seasons[3] to one car turns an untouched event level into the error. Silver 1 beside gold 1 and
// bronze 3 breaks the rising order, since equal ranks are not allowed. Cases are named by
// position, from Case0, so a row inserted in the middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CareerContentBad,
    ::testing::Values(
        // Ids: unique seasons, events unique across the whole career (ranks are kept by event id).
        BadCareer{"/seasons/1/id", R"("Clubman")", "career.json: seasons[1].id: duplicate id \"Clubman\" (first at seasons[0].id)"},
        BadCareer{"/seasons/2/events/3/id", R"("Clubman1")",
                  "career.json: seasons[2].events[3].id: duplicate id \"Clubman1\" (first at seasons[0].events[0].id)"},
        BadCareer{"/seasons/0/id", R"("../menu")", "career.json: seasons[0].id: an id is 1..64 letters, digits, _ or -"},
        BadCareer{"/seasons/2", "null", "career.json: seasons[2]: empty entry"},
        BadCareer{"/seasons", nullptr, "career.json: seasons: missing field"},
        BadCareer{"/seasons/0/vehicleClass", R"("Rally3WD")", "career.json: seasons[0].vehicleClass: unknown value \"Rally3WD\""},
        // The garage: catalogue cars of the season's class, each once.
        BadCareer{"/seasons/0/vehicles", R"(["VireoLark", "Ghost"])",
                  "career.json: seasons[0].vehicles[1]: no vehicle with id \"Ghost\" in vehicles.json"},
        BadCareer{"/seasons/0/vehicles", R"(["VireoLark", "ArvenaBastion"])",
                  "career.json: seasons[0].vehicles[1]: ArvenaBastion is a GroupB car, the season races Rally2WD"},
        BadCareer{"/seasons/1/vehicles", R"(["QuillonSolace", "QuillonSolace"])",
                  "career.json: seasons[1].vehicles[1]: duplicate id \"QuillonSolace\""},
        BadCareer{"/seasons/0/vehicles", "[]", "career.json: seasons[0].vehicles: the season's garage needs at least one car"},
        BadCareer{"/seasons/0/events", "[]", "career.json: seasons[0].events: a season needs at least one event"},
        // A level no car of the garage reaches: without the second car the class tops out at 4.
        BadCareer{"/seasons/3/vehicles", R"(["ArvenaThornback"])",
                  "career.json: seasons[3].events[3].vehicleLevel: must be a whole number within 0..4"},
        BadCareer{"/seasons/0/events/0/vehicleLevel", "7",
                  "career.json: seasons[0].events[0].vehicleLevel: must be a whole number within 0..6"},
        BadCareer{"/seasons/0/events/0/vehicleLvl", "1", "career.json: seasons[0].events[0].vehicleLvl: unknown field"},
        BadCareer{"/seasons/0/events/0/levelValues", nullptr, "career.json: seasons[0].events[0].levelValues: missing field"},
        // The race values.
        BadCareer{"/seasons/0/events/1/levelValues/sceneName", R"("Nowhere")",
                  "career.json: seasons[0].events[1].levelValues.sceneName: no track with scene name \"Nowhere\""},
        BadCareer{"/seasons/0/events/1/levelValues/missionType", R"("TimeTrial")",
                  "career.json: seasons[0].events[1].levelValues.missionType: a career event is a Classic race"},
        BadCareer{"/seasons/0/events/1/levelValues/laps", "2",
                  "career.json: seasons[0].events[1].levelValues.laps: an open route is raced once"},
        BadCareer{"/seasons/0/events/0/levelValues/laps", "0",
                  "career.json: seasons[0].events[0].levelValues.laps: must be a whole number within 1..100"},
        BadCareer{"/seasons/0/events/0/levelValues/countDownTimer", "1e6",
                  "career.json: seasons[0].events[0].levelValues.countDownTimer: must be within 0..3600"},
        BadCareer{"/seasons/0/events/0/levelValues/modDriftParaCarpan", "1000",
                  "career.json: seasons[0].events[0].levelValues.modDriftParaCarpan: must be within 0..100"},
        BadCareer{"/seasons/0/events/0/levelValues/modeMaxMoney", "5000000000",
                  "career.json: seasons[0].events[0].levelValues.modeMaxMoney: must be a whole number within 0..1000000000"},
        BadCareer{"/seasons/0/events/0/levelValues/lap", "1",
                  "career.json: seasons[0].events[0].levelValues.lap: unknown field"},
        // Cups: finishing ranks within the four-car field, rising from gold to bronze.
        BadCareer{"/seasons/0/events/0/levelValues/goldCup/score", "5",
                  "career.json: seasons[0].events[0].levelValues.goldCup.score: must be a whole number within 0..4"},
        BadCareer{"/seasons/0/events/0/levelValues/goldCup/score", "1.5",
                  "career.json: seasons[0].events[0].levelValues.goldCup.score: expected an integer"},
        BadCareer{"/seasons/0/events/0/levelValues/silverCup/score", "1",
                  "career.json: seasons[0].events[0].levelValues.silverCup.score: ranks must rise from gold to bronze "
                  "(gold 1, silver 1, bronze 3)"},
        BadCareer{"/seasons/0/events/0/levelValues/bronzeCup/score", "0",
                  "career.json: seasons[0].events[0].levelValues.bronzeCup.score: the bronze cup must be offered"},
        BadCareer{"/seasons/0/events/0/levelValues/bronzeCup/money", "-100",
                  "career.json: seasons[0].events[0].levelValues.bronzeCup.money: must not be negative"},
        BadCareer{"/seasons/0/events/0/levelValues/silverCup", nullptr,
                  "career.json: seasons[0].events[0].levelValues.silverCup: missing field"}),
    [](const ::testing::TestParamInfo<BadCareer>& info) { return "Case" + std::to_string(info.index); });

// What the checks allow: a closed circuit raced twice, a cup that is not offered, no level asked.
TEST(CareerContent, AcceptsLapsOnACircuitAnOmittedCupAndNoLevel) {
    ContentFiles files = ContentLoader::ReadFiles(kContent);
    // A reference into files.career, so the edits below change what Build receives; a copy would
    // leave the shipped values in place.
    json& event = files.career["seasons"][0]["events"][0];
    // The lap change needs a closed circuit, as an open route may be raced once only, so the test
    // stops if the first event uses another track.
    ASSERT_EQ(event["levelValues"]["sceneName"], "ForestCircuit");
    event["levelValues"]["laps"] = 2;
    // A score of 0 means the cup is not offered, and the rising-rank check has to pass over it:
    // gold 1, silver 0, bronze 3 must load.
    event["levelValues"]["silverCup"]["score"] = 0;
    event.erase("vehicleLevel");
    AllSettings settings = ContentLoader::Build(files);
    const CareerEvent& e = settings.assets.careerDB->allSeasons.careerSeasons[0]->season->careerEvents[0];
    EXPECT_EQ(e.levelValues->laps, 2);
    EXPECT_EQ(e.levelValues->silverCup.score, 0);
    // The field was erased above, so this 0 is the default and not a value read from the file.
    EXPECT_EQ(e.vehicleLevel, 0);
}
