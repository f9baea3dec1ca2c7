/*
 * Runs the shipped JSON content through the loader and then feeds it damaged copies, checking the
 * error text for each. The shipped data is loaded from its own folder and held against the game's
 * rules: car progression, boards per track, the set of modes and the default tunables. A failure
 * case makes a ContentCopy, changes one file in it and passes the folder to LoadError, which
 * returns the message of the start-up load. LoadErrorWith does this for the table rows, and the
 * parameterised tests compare its result with the row. ContentLoaderBad accepts the expected text
 * anywhere in the message, while DefinitionBad wants it at the start.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/LayerMask.h"
#include "foundation/ContentLoader.h"
#include "scenes/GameContent.h"
#include "tests/foundation/LogCapture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The shipped folder is only a source here: cases that change or remove a file do so in a copy.
const std::string kContent = RALLY_CONTENT_DIR;

// A copy of the shipped content (catalogues, track and car files) in a fresh temporary folder,
// removed afterwards.
class ContentCopy {
public:
    // The process id separates test processes that run at the same time, and the counter separates
    // copies within one process: process 812 gets rally_content_812_0, then rally_content_812_1.
    ContentCopy() {
        dir = fs::temp_directory_path() / ("rally_content_" + std::to_string(::getpid()) +
                                           "_" + std::to_string(counter_++));
        // A process that ended without running its destructors may have left a folder under a
        // reused id. Removing it first keeps stale files out of the copy; a missing folder is not
        // an error here.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The recursive option is needed for the tracks and cars subfolders; without it the copy
        // would take just the files at the top level.
        fs::copy(kContent, dir, fs::copy_options::recursive);
    }
    // Runs on an early return or an exception as well, so a failing test leaves no folder behind.
    ~ContentCopy() { fs::remove_all(dir); }

    // file is relative to the copy and may name a subfolder, as in tracks/ForestCircuit.json. Text
    // that is not valid JSON makes parse throw.
    json Read(const std::string& file) const {
        std::ifstream in(dir / file);
        return json::parse(in);
    }
    void Write(const std::string& file, const json& doc) const { WriteText(file, doc.dump(2)); }
    // Replaces the whole file with the text as given, which need not be valid JSON. The stream is
    // a temporary, so it is flushed and closed at the end of the statement, before a loader opens
    // the file.
    void WriteText(const std::string& file, const std::string& text) const { std::ofstream(dir / file) << text; }

    fs::path dir;

private:
    // Shared by all instances, so two copies alive in one test still get different folders.
    static inline int counter_ = 0;
};

// The error of the game's one start-up load of dir.
std::string LoadError(const fs::path& dir) {
    // Only ContentError is turned into text; another exception passes through and fails the test.
    // The last return gives a text that no row expects, so bad content that loads is a failure
    // with a readable reason.
    try {
        GameContent::Load(dir.string());
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(loaded without error)";
}

}  // namespace

TEST(ContentLoader, ShippedContentLoadsCleanAndIndexesWithoutComplaint) {
    AllSettings settings = ContentLoader::LoadAll(kContent);
    AssetsDB& a = settings.assets;
    // The capture has to exist before Init runs, because the check below reads what Init logged.
    LogCapture log;
    std::vector<std::string> leaderboards;
    a.Init(leaderboards);
    // The message part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;  // no missing level, no missing database

    // Cars: at least eight over the four classes, priced in both currencies, first style free.
    const VehicleDB& v = *a.vehicleDB;
    EXPECT_GE(v.vehicleList.size(), 8u);
    std::set<VehicleClass> classes;
    std::set<PriceType> currencies;
    for (const Vehicle* car : v.vehicleList) {
        classes.insert(car->vehicleClass);
        currencies.insert(car->priceType);
        // Fatal, because front() on the next line needs at least one sticker.
        ASSERT_FALSE(car->stickers.empty());
        EXPECT_EQ(car->stickers.front().price, 0) << car->vehicleId;
        EXPECT_FALSE(car->upgrades.empty()) << car->vehicleId;
        // Every step is clearly faster and stronger than the one before.
        const VehicleLevelSpec* prev = &car->defaultSpecs.technicSpec;
        // prev starts at the car's default specs, so the first upgrade is measured against the
        // stock car. Both comparisons are strict: top speeds of 40, 44, 44 would fail at the
        // second upgrade.
        for (const VehicleSpec& step : car->upgrades) {
            EXPECT_GT(step.technicSpec.maxSpeed, prev->maxSpeed) << car->vehicleId;
            EXPECT_GT(step.technicSpec.maxTorque, prev->maxTorque) << car->vehicleId;
            EXPECT_GT(step.technicSpec.motorCurve->length(), 0) << car->vehicleId;
            // step has to stay a reference: prev keeps the address of its technicSpec for the next
            // round, and with a copy that address would dangle.
            prev = &step.technicSpec;
        }
    }
    EXPECT_EQ(classes.size(), 4u);
    EXPECT_EQ(currencies.size(), 2u);
    // Each class is faster than the class before it at every level. Torque alone does not tell:
    // four-wheel drive puts less torque down better (the car tests measure the acceleration).
    const VehicleClass order[] = {VehicleClass::Rally2WD, VehicleClass::GroupB, VehicleClass::Crossover, VehicleClass::Rally4WD};
    // Starts at 1 because each round compares a class with the one before it in order. Three
    // neighbouring pairs are enough for four classes, since the comparison carries over from pair
    // to pair.
    for (size_t c = 1; c < 4; ++c) {
        const auto* lower = v.FindTechnicSpecs(order[c - 1]);
        const auto* upper = v.FindTechnicSpecs(order[c]);
        // The lookups return pointers that are dereferenced below, so a class without a level
        // table has to end the test here.
        ASSERT_TRUE(lower && upper);
        // The level tables may differ in length, so only the levels both classes have are
        // compared: tables of 5 and 7 levels give five comparisons.
        for (size_t i = 0; i < std::min(lower->size(), upper->size()); ++i) {
            EXPECT_GT((*upper)[i].maxSpeed, (*lower)[i].maxSpeed);
        }
    }
    // vehiclesById is keyed by id, so a count of 1 means that the default car exists in the
    // catalogue.
    EXPECT_EQ(v.vehiclesById.count(settings.gameSettings.defaultVehicle), 1u);

    // Tracks: at least six, three circuits and three routes, a drift and a time-trial board each.
    const TrackDB& t = *a.trackDB;
    ASSERT_GE(t.tracks.size(), 6u);
    int loops = 0;
    for (const Track* track : t.tracks) {
        // isLoop adds 1 for a circuit and 0 for an open route.
        loops += track->isLoop;
        // A new set for each track, so a board found on one track cannot satisfy the check for
        // another.
        std::set<ScoreType> boards;
        for (const Leaderboard& b : track->leaderboards) boards.insert(b.scoreType);
        EXPECT_TRUE(boards.count(ScoreType::Drift) && boards.count(ScoreType::TimeTrial)) << track->sceneName;
    }
    EXPECT_GE(loops, 3);
    // The tracks that are not loops are the open routes. The size is cast before the subtraction,
    // so the result is signed: 6 tracks with 3 loops leave 3.
    EXPECT_GE(static_cast<int>(t.tracks.size()) - loops, 3);
    // Init filled this list. Six tracks must give 12 entries, one for each of the two boards
    // required above.
    EXPECT_EQ(leaderboards.size(), 2 * t.tracks.size());

    // Modes: the four playable ones; every timed arena track has a countdown.
    std::set<ModeClass> modes;
    for (const ModeCore* m : a.modeDB->modes) {
        modes.insert(m->modeType);
        if (m->modeType == ModeClass::Arena) {
            for (const ModeTrackInfo& info : m->trackInfos) EXPECT_GT(info.startTime, 0);
        }
    }
    // Comparing whole sets refuses a missing type as well as an extra one, while two modes of the
    // same type count once. The parentheses around the set keep the macro from splitting its
    // arguments at the commas inside the braces.
    EXPECT_EQ(modes, (std::set<ModeClass>{ModeClass::Career, ModeClass::Training, ModeClass::Arena, ModeClass::LicenseMode}));
    EXPECT_NE(a.modeDB->FindCareerModeCore(), nullptr);

    // The tunables carry the designer's defaults; the signing key is not in the repository.
    const GameSetter& g = settings.gameSettings;
    // A default-constructed GameSetter supplies the expected values, so a default changed in the
    // code has to be changed in settings.json too, or this test fails.
    const GameSetter d;
    EXPECT_TRUE(g.serverSignature.empty());
    // The first entry spells out std::pair and so sets the element type that the plain brace pairs
    // after it convert to. A new value added here must have the same type as the others.
    for (auto [loaded, expected] : {std::pair{g.servicesSyncTime, d.servicesSyncTime}, {g.serverSyncTime, d.serverSyncTime},
                                    {g.defaultMoney, d.defaultMoney}, {g.defaultGold, d.defaultGold},
                                    {g.perfectLimit, d.perfectLimit}, {g.excellentLimit, d.excellentLimit},
                                    {g.outstandingLimit, d.outstandingLimit}, {g.revivePrice, d.revivePrice},
                                    {g.trialHiScoreMoney, d.trialHiScoreMoney}, {g.rateMoney, d.rateMoney}})
        EXPECT_EQ(loaded, expected);
    // These are floating-point values, compared with a tolerance of a few rounding steps; a
    // decimal such as 0.6 has no exact binary form.
    EXPECT_FLOAT_EQ(g.moneyPerDrift, d.moneyPerDrift);
    EXPECT_FLOAT_EQ(g.moneyPerCheckpoint, d.moneyPerCheckpoint);
    EXPECT_EQ(settings.options.ctrl, Control::SemiAuto);
    EXPECT_FLOAT_EQ(settings.options.volume, 0.6f);

    // Other databases exist, empty, until their content is written.
    EXPECT_TRUE(a.careerDB && a.licenseDB && a.achievementsDB && a.dailyRewardsDB);
}

TEST(ContentLoader, LayerNamesReachTheEngineTable) {
    LayerNames names = ContentLoader::LoadLayerNames(kContent);
    // Writes the names into the table that LayerMask::NameToLayer searches. The lookups below
    // depend on this call having run.
    ContentLoader::ApplyLayerNames(names);
    for (std::string_view name : ContentLoader::GameLayerNames()) EXPECT_GE(LayerMask::NameToLayer(name), 0) << name;
    // These two names need exact numbers, where the game's own layers above may have any number
    // from 0 up.
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    // The table is shared by the whole process, so it is put back for the tests that follow. The
    // checks above are non-fatal, so this line is reached even when one of them fails.
    LayerMask::ResetNames();
}

// One bad value per row: the file is the shipped one with a single change.
struct BadCase {
    const char* file;
    const char* pointer;  // JSON pointer of the changed value
    const char* value;    // new value as JSON text (written as it is); nullptr removes it
    const char* expected;
};

// Writes the shipped file with the case's change and returns the start-up load's error.
std::string LoadErrorWith(const BadCase& c) {
    // The folder lives until this function returns, and LoadError runs before that, so the load
    // still finds its files.
    ContentCopy copy;
    json doc = copy.Read(c.file);
    json::json_pointer ptr(c.pointer);
    // The quotes belong to the marker because dump prints the placeholder as a JSON string.
    // Replacing them too turns "maxSpeed": "@value@" into "maxSpeed": 1e400, a bare number; a row
    // that wants text brings its own quotes.
    constexpr const char* kMarker = "\"@value@\"";
    if (c.value) {
        // Assigning through the pointer also adds a key that does not exist yet, as the rows for
        // maxSped and layer 40 need.
        doc[ptr] = "@value@";  // replaced by the raw text: values such as 1e400 cannot pass through the library
    } else {
        // The key is passed to erase as text, which works on an object but not on a list. A row
        // with a null value must therefore name an object field; list entries are changed to null
        // or {} instead.
        doc[ptr.parent_pointer()].erase(ptr.back());
    }
    std::string text = doc.dump(2);
    // Replaces the first match, which is enough because the marker was put in one place. This step
    // is skipped after a removal, where there is no marker to find.
    if (c.value) text.replace(text.find(kMarker), std::string(kMarker).size(), c.value);
    copy.WriteText(c.file, text);
    return LoadError(copy.dir);
}

class ContentLoaderBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(ContentLoaderBad, NamesFileFieldAndReason) {
    const BadCase& c = GetParam();
    const std::string error = LoadErrorWith(c);
    // A match anywhere is enough, which lets rows stop early, such as the one that ends at
    // "duplicate id".
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error << "\nwanted: " << c.expected;
}

// Several values probe number handling. 4294967297 and -4294967295 both become 1 when cut to 32
// bits, which would pass as a price or a level, so the range must be checked on the full number. A
// maxUpgradeLevel of 9 from level 2 needs 9 - 2 = 7 steps, and the car has 4. Cup errors can name
// a neighbour: raising gold to 100 is reported at silver, which no longer exceeds it. Layer
// numbers are text keys, where "30" sorts before "8", so Road added at 30 is reported as a
// duplicate at layers.8.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, ContentLoaderBad,
    ::testing::Values(
        // Decisions on faults: duplicate vehicle ids and empty catalogue entries stop the start.
        BadCase{"vehicles.json", "/vehicles/3/vehicleId", R"("VireoLark")",
                "vehicles.json: vehicles[3].vehicleId: duplicate id \"VireoLark\" (first at vehicles[0].vehicleId)"},
        BadCase{"vehicles.json", "/vehicles/2", "null", "vehicles.json: vehicles[2]: empty entry"},
        BadCase{"vehicles.json", "/vehicles/5", "{}", "vehicles.json: vehicles[5]: empty entry"},
        BadCase{"tracks.json", "/tracks/1", "null", "tracks.json: tracks[1]: empty entry"},
        BadCase{"modes.json", "/modes/0", "{}", "modes.json: modes[0]: empty entry"},
        BadCase{"vehicles.json", "/vehicles", "[]", "vehicles.json: vehicles: the catalogue has no vehicle"},
        // Types, ranges and names.
        BadCase{"vehicles.json", "/vehicles/1/upgrades/0/price", "-5",
                "vehicles.json: vehicles[1].upgrades[0].price: must not be negative"},
        BadCase{"vehicles.json", "/vehicles/0/vehicleClass", R"("Rally3WD")",
                "vehicles.json: vehicles[0].vehicleClass: unknown value \"Rally3WD\""},
        BadCase{"vehicles.json", "/vehicles/0/price", R"("cheap")", "vehicles.json: vehicles[0].price: expected an integer"},
        BadCase{"vehicles.json", "/vehicles/0/maxSped", "1", "vehicles.json: vehicles[0].maxSped: unknown field"},
        BadCase{"vehicles.json", "/vehicles/0/stickers", nullptr, "vehicles.json: vehicles[0].stickers: missing field"},
        BadCase{"vehicles.json", "/vehicles/0/stickers/1/id", R"("VireoLark_Factory")",
                "vehicles.json: vehicles[0].stickers[1].id: duplicate id"},
        BadCase{"vehicles.json", "/vehicles/0/level", "2", "vehicles.json: vehicles[0].upgrades: 3 steps, but level 2"},
        BadCase{"vehicles.json", "/vehicles/1/maxUpgradeLevel", "9",
                "vehicles.json: vehicles[1].upgrades: 4 steps, but level 2 and maxUpgradeLevel 9 need 7"},
        BadCase{"vehicles.json", "/vehicleTechnicSpecs/0/levels/0/motorCurve", "[[0.5, 1], [0.2, 0.5]]",
                "vehicles.json: vehicleTechnicSpecs[0].levels[0].motorCurve[1]: curve key times must increase"},
        BadCase{"vehicles.json", "/vehicleTechnicSpecs/0/levels/2/maxSpeed", "0",
                "vehicles.json: vehicleTechnicSpecs[0].levels[2].maxSpeed: must be greater than 0"},
        BadCase{"vehicles.json", "/vehicleTechnicSpecs/1/vehicleClass", R"("Rally2WD")",
                "vehicles.json: vehicleTechnicSpecs[1].vehicleClass: a second level table for this class"},
        BadCase{"vehicles.json", "/vehicles/2/stickers/0/buttonColor", "[1, 2, 0]",
                "vehicles.json: vehicles[2].stickers[0].buttonColor[1]: colour component outside 0..1"},
        BadCase{"tracks.json", "/tracks/0/sceneName", R"("Forest Circuit")",
                "tracks.json: tracks[0].sceneName: a scene name is a simple identifier"},
        BadCase{"tracks.json", "/tracks/3/sceneName", R"("ForestCircuit")",
                "tracks.json: tracks[3].sceneName: duplicate id \"ForestCircuit\""},
        BadCase{"tracks.json", "/tracks/0/leaderboards/1/scoreType", R"("Laps")",
                "tracks.json: tracks[0].leaderboards[1].scoreType: unknown value"},
        // Cup scores in the unit of the mode that lists the track.
        BadCase{"tracks.json", "/tracks/0/goldCupScore", "100",
                "tracks.json: tracks[0].silverCupScore: Training race (modes.json modes[2].trackInfos[0]) needs 0 < gold < silver < bronze seconds"},
        BadCase{"tracks.json", "/tracks/1/bronzeCupScore", "2000",
                "tracks.json: tracks[1].bronzeCupScore: Arena race (modes.json modes[3].trackInfos[0]) needs gold > silver > bronze > 0 drift points (gold 1500, silver 1000, bronze 2000)"},
        BadCase{"modes.json", "/modes/3/trackInfos/0/startTime", "0",
                "modes.json: modes[3].trackInfos[0].startTime: must be greater than 0"},
        BadCase{"modes.json", "/modes/2/trackInfos/1/track", R"("Nowhere")",
                "modes.json: modes[2].trackInfos[1].track: no track with scene name \"Nowhere\""},
        BadCase{"modes.json", "/modes/2/vehicles", R"(["VireoLark", "Ghost"])",
                "modes.json: modes[2].vehicles[1]: no vehicle with id \"Ghost\""},
        BadCase{"modes.json", "/modes/0/modeType", R"("Drag")", "modes.json: modes[0].modeType: unknown value \"Drag\""},
        BadCase{"modes.json", "/modes/0/modeType", R"("None")", "modes.json: modes[0].modeType: a mode definition must name"},
        BadCase{"settings.json", "/gameSettings/defaultVehicle", R"("Ghost")",
                "settings.json: gameSettings.defaultVehicle: no vehicle with id \"Ghost\""},
        BadCase{"settings.json", "/gameSettings/serverSignature", R"("0123456789abcdef0123456789ab")",
                "settings.json: gameSettings.serverSignature: the signing key is a deployment setting"},
        BadCase{"settings.json", "/gameSettings/serverSyncTime", "1.5",
                "settings.json: gameSettings.serverSyncTime: expected an integer"},
        BadCase{"settings.json", "/gameSettings/excellentLimit", "50",
                "settings.json: gameSettings.excellentLimit: must not be below perfectLimit"},
        BadCase{"settings.json", "/options/volume", "1.5", "settings.json: options.volume: must be within 0..1"},
        BadCase{"settings.json", "/options", nullptr, "settings.json: options: missing field"},
        BadCase{"layers.json", "/layers/9", nullptr, "layers.json: layers: the game's layer \"Offroad\" has no number"},
        BadCase{"layers.json", "/layers/40", R"("Extra")", "layers.json: layers.40: a layer number is 0..31"},
        BadCase{"layers.json", "/layers/5", R"("HUD")", "layers.json: layers.5: must be \"UI\""},
        BadCase{"layers.json", "/layers/30", R"("Road")", "layers.json: layers.8: duplicate name \"Road\""},
        // Numbers beyond a double, beyond a field's range, integers beyond int, unsafe ids.
        BadCase{"vehicles.json", "/vehicleTechnicSpecs/0/levels/0/maxSpeed", "1e400",
                "vehicles.json: vehicleTechnicSpecs[0].levels[0].maxSpeed: number out of range"},
        BadCase{"settings.json", "/options/volume", "-1e400", "settings.json: options.volume: number out of range"},
        BadCase{"layers.json", "/layers/9", "1e400", "layers.json: layers.9: number out of range"},
        BadCase{"vehicles.json", "/vehicleTechnicSpecs/0/levels/0/maxTorque", "2000000000",
                "vehicles.json: vehicleTechnicSpecs[0].levels[0].maxTorque: must be a whole number within 1..10000"},
        BadCase{"vehicles.json", "/vehicleTechnicSpecs/2/levels/1/maxSpeed", "5000",
                "vehicles.json: vehicleTechnicSpecs[2].levels[1].maxSpeed: must be within 0..500"},
        BadCase{"vehicles.json", "/vehicles/0/price", "4294967297",
                "vehicles.json: vehicles[0].price: must be a whole number within 0..1000000000"},
        BadCase{"vehicles.json", "/vehicles/0/level", "-4294967295",
                "vehicles.json: vehicles[0].level: must be a whole number within 1..100"},
        BadCase{"vehicles.json", "/vehicles/4/vehicleId", R"("../settings")",
                "vehicles.json: vehicles[4].vehicleId: an id is 1..64 letters, digits, _ or -"},
        BadCase{"tracks.json", "/tracks/2/sceneName",
                R"("T0123456789012345678901234567890123456789012345678901234567890123")",
                "tracks.json: tracks[2].sceneName: a scene name is a simple identifier"},
        BadCase{"modes.json", "/modes/2/trackInfos/0/laps", "1000",
                "modes.json: modes[2].trackInfos[0].laps: must be a whole number within 1..100"},
        BadCase{"vehicles.json", "/vehicleTechnicSpecs/1/levels/0/motorCurve/1/1", "1e30",
                "vehicles.json: vehicleTechnicSpecs[1].levels[0].motorCurve[1]: curve numbers must be within -10000..10000"},
        BadCase{"settings.json", "/gameSettings/serverSyncTime", "99999999999",
                "settings.json: gameSettings.serverSyncTime: must be a whole number within 0..10000000"}),
    // Stable names: the default printer shows the case's pointers, which change between runs.
    [](const ::testing::TestParamInfo<BadCase>& info) { return "Case" + std::to_string(info.index); });

// Track and car files through the same start-up load: one bad value per row.
class DefinitionBad : public ::testing::TestWithParam<BadCase> {};

// Changes a track or car file with the same helper as the catalogue rows.
TEST_P(DefinitionBad, NamesFileFieldAndReason) {
    const BadCase& c = GetParam();
    const std::string error = LoadErrorWith(c);
    // rfind with position 0 can match only at the start of the message, so the file name has to
    // come first, with no other text before it.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error << "\nwanted: " << c.expected;
}

// A tree count of 4294967297 would turn into 1 if cut to 32 bits, while 100000000 fits an int and
// tests the limit alone. The point [40000, 0, 40000] keeps each coordinate under 50000, and the
// row expects the length of the route to be refused, not the position of the point. The sceneName,
// closed and vehicleId rows hold a definition file against its catalogue entry, so a value that is
// valid by itself still fails.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, DefinitionBad,
    ::testing::Values(
        BadCase{"tracks/ForestCircuit.json", "/props/trees", "4294967297",
                "tracks/ForestCircuit.json: props.trees: must be a whole number within 0..5000"},
        BadCase{"tracks/ForestCircuit.json", "/props/trees", "100000000",
                "tracks/ForestCircuit.json: props.trees: must be a whole number within 0..5000"},
        BadCase{"tracks/ForestCircuit.json", "/props/seed", "1.5", "tracks/ForestCircuit.json: props.seed: expected an integer"},
        BadCase{"tracks/ForestCircuit.json", "/centerLine/1", "[1e7, 0, 0]",
                "tracks/ForestCircuit.json: centerLine[1]: must lie within 50000 m of the origin"},
        BadCase{"tracks/ForestCircuit.json", "/centerLine/1", "[40000, 0, 40000]",
                "tracks/ForestCircuit.json: centerLine: the route must be at most 50000 m long"},
        BadCase{"tracks/ForestCircuit.json", "/centerLine/2/1", "1e400",
                "tracks/ForestCircuit.json: centerLine[2][1]: number out of range"},
        BadCase{"tracks/ForestCircuit.json", "/roadWidth", R"("wide")",
                "tracks/ForestCircuit.json: roadWidth: expected a number, found text"},
        BadCase{"tracks/ForestCircuit.json", "/light/pitch", "[1]", "tracks/ForestCircuit.json: light.pitch: expected a number"},
        BadCase{"tracks/ForestCircuit.json", "/light/intensity", "1e9", "tracks/ForestCircuit.json: light.intensity: must be within 0..10"},
        BadCase{"tracks/ForestCircuit.json", "/sceneName", R"("Pinewood")",
                "tracks/ForestCircuit.json: sceneName: must be 'ForestCircuit' as in tracks.json"},
        BadCase{"tracks/ForestCircuit.json", "/closed", "false",
                "tracks/ForestCircuit.json: closed: must match isLoop of tracks.json"},
        BadCase{"cars/KovanRook.json", "/mass", "1e400", "cars/KovanRook.json: mass: number out of range"},
        BadCase{"cars/KovanRook.json", "/mass", R"("heavy")", "cars/KovanRook.json: mass: must be a number"},
        BadCase{"cars/KovanRook.json", "/mass", "40000", "cars/KovanRook.json: mass: must be in"},
        BadCase{"cars/KovanRook.json", "/centerOfMass/1", R"("up")",
                "cars/KovanRook.json: centerOfMass[1]: expected a number, found text"},
        BadCase{"cars/KovanRook.json", "/colors/body/0", "true", "cars/KovanRook.json: colors.body: expected a number"},
        BadCase{"cars/KovanRook.json", "/colors/paint", "[1, 1, 1]", "cars/KovanRook.json: colors.paint: unknown field"},
        BadCase{"cars/KovanRook.json", "/vehicleId", R"("VireoLark")",
                "cars/KovanRook.json: vehicleId: must be 'KovanRook' as in vehicles.json"},
        BadCase{"cars/KovanRook.json", "/vehicleId", R"("../KovanRook")",
                "cars/KovanRook.json: vehicleId: an id is 1..64 letters, digits, _ or -"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return "Case" + std::to_string(info.index); });

// Each block makes its own copy, so the damage of one case cannot cause the error expected in the
// next. The message parts repeat the load only when a check fails.
TEST(ContentLoader, UnreadableFilesNameTheFile) {
    {
        ContentCopy copy;
        copy.WriteText("tracks.json", "{\n  \"tracks\": [\n    {\"sceneName\": \"A\",}\n  ]\n}\n");
        EXPECT_NE(LoadError(copy.dir).find("tracks.json: invalid JSON at line 3"), std::string::npos) << LoadError(copy.dir);
    }
    {
        ContentCopy copy;
        fs::remove(copy.dir / "modes.json");
        EXPECT_NE(LoadError(copy.dir).find("modes.json: cannot open"), std::string::npos) << LoadError(copy.dir);
    }
    {
        ContentCopy copy;
        // This text is valid JSON, so it gets past the parser and fails on the type of the
        // top-level value.
        copy.WriteText("settings.json", "[1, 2]");
        EXPECT_NE(LoadError(copy.dir).find("settings.json: expected an object, found a list"), std::string::npos)
            << LoadError(copy.dir);
    }
    {
        ContentCopy copy;
        // vehicles.json still lists the car, so the load looks for this file. The message must
        // begin with the subfolder path and not just the file name.
        fs::remove(copy.dir / "cars" / "KovanRook.json");
        EXPECT_EQ(LoadError(copy.dir).rfind("cars/KovanRook.json: cannot open", 0), 0u) << LoadError(copy.dir);
    }
}
