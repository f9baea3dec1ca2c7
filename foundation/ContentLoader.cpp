/*
 * Turns parsed JSON catalogues into typed records and refuses content that breaks a range, a
 * uniqueness rule or a reference. ReadFiles only parses; Build makes the records in dependency
 * order: vehicles and tracks first, then an id catalogue pointing into them, then the readers that
 * resolve ids through it. One reader function per kind of object fills a record field by field,
 * then calls Finish, so a new field has to be read before that call. Errors surface as exceptions
 * and no partly built settings are returned. The layer table takes its own path: LoadLayerNames
 * checks it, ApplyLayerNames hands it to the engine.
 */
#include "foundation/ContentLoader.h"

#include <filesystem>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/LayerMask.h"
#include "foundation/AchievementContent.h"
#include "foundation/CareerContent.h"
#include "foundation/ContentReader.h"
#include "foundation/DailyRewardContent.h"
#include "foundation/LicenseContent.h"
#include "foundation/LicenseDemoContent.h"

using nlohmann::json;

namespace {

// Each name serves twice: it opens the file, and it labels the errors found in that file, so a
// message points at the file to edit.
constexpr const char* kSettingsFile = "settings.json";
constexpr const char* kVehiclesFile = "vehicles.json";
constexpr const char* kTracksFile = "tracks.json";
constexpr const char* kModesFile = "modes.json";
constexpr const char* kLayersFile = "layers.json";

// Enumeration names in value order.
const std::initializer_list<std::string_view> kPriceTypes = {"Money", "Gold"};
// Shared by the level tables and the cars, so one name selects the same class in both. Moving an
// entry would silently give existing content another class.
const std::initializer_list<std::string_view> kVehicleClasses = {"Rally2WD", "GroupB", "Crossover", "Rally4WD"};

json ReadJsonFile(const std::string& dir, const char* name) { return ContentReader::ReadFile(dir, name); }

// Bounds of content numbers: generous for designers, small enough that no value can exhaust
// memory, hang a loop or make a car leave the physics' sane range.
constexpr long long kMaxPrice = 1'000'000'000;   // money or gold
constexpr long long kMaxLevel = 100;             // technical levels of a class
constexpr long long kMaxTorque = 10'000;         // N·m at the wheels' reference
constexpr float kMaxSpeed = 500;                 // km/h
constexpr float kMaxFactor = 100;                // drift limits and multipliers
constexpr long long kMaxSeconds = 10'000'000;    // sync and wait times, s
constexpr long long kMaxCount = 1'000'000;       // limits and counts of the settings
constexpr float kMaxScore = 10'000'000;          // cup scores, seconds or drift points
constexpr float kMaxSensitivity = 100;           // tilt and steering sensitivities
constexpr long long kMaxLaps = 100;
constexpr float kMaxStartTime = 3600;            // s

// Adds the strict lower bound to fields whose range begins at 0: a maxSpeed of 0 lies within
// 0..500 but is refused here.
void Positive(const ContentReader& r, std::string_view key, float value) {
    r.Check(value > 0, key, "must be greater than 0");
}

// Accepts "Track_1" and refuses "", "_a" and "1a", since the first character must be a letter. The
// casts matter because the character functions are undefined for negative char values.
bool IsIdentifier(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Refuses a second entry with the same key; names the first one.
void Unique(std::map<std::string, std::string>& seen, const ContentReader& r, std::string_view key,
            const std::string& value) {
    // emplace leaves an existing entry alone, so on a collision it->second is still the path of
    // the first holder. The caller's map sets the scope: ids are compared only within the list
    // that shares that map.
    auto [it, inserted] = seen.emplace(value, r.FieldPath(key));
    if (!inserted) r.Fail(key, "duplicate id \"" + value + "\" (first at " + it->second + ")");
}

// ---- vehicles.json ----------------------------------------------------------------------

void ReadSpecPrice(ContentReader& r, VehicleSpec& spec) {
    // Serves a car's defaultSpecs as well as its upgrade steps, so a field added here becomes
    // valid in both places.
    r.Read("price", spec.price, 0, kMaxPrice);
    r.ReadEnum("priceType", spec.priceType, kPriceTypes);
    r.Read("garageEngine", spec.garageEngine);
    r.Read("garageTorque", spec.garageTorque);
    r.Read("garageTire", spec.garageTire);
    r.Read("garageChasis", spec.garageChasis);
    r.Finish();
}

// Reads one row of a class's level table. The fields are required rather than defaulted;
// driftPoint may be 0, while maxSpeed, driftLimit and speedMultiplier must be greater, and
// maxTorque gets the same effect from a range that begins at 1.
VehicleLevelSpec ReadLevel(ContentReader& r) {
    VehicleLevelSpec level;
    r.Require("motorCurve");
    // The curve is filled in place through the pointer the new level already holds, so a
    // default-made VehicleLevelSpec has to come with a curve object.
    r.Read("motorCurve", *level.motorCurve);
    for (const char* key : {"maxSpeed", "driftLimit", "driftPoint", "speedMultiplier", "maxTorque"}) r.Require(key);
    r.Read("maxSpeed", level.maxSpeed, 0, kMaxSpeed);
    Positive(r, "maxSpeed", level.maxSpeed);
    r.Read("driftLimit", level.driftLimit, 0, kMaxFactor);
    Positive(r, "driftLimit", level.driftLimit);
    r.Read("driftPoint", level.driftPoint, 0, kMaxFactor);
    r.Read("speedMultiplier", level.speedMultiplier, 0, kMaxFactor);
    Positive(r, "speedMultiplier", level.speedMultiplier);
    r.Read("maxTorque", level.maxTorque, 1, kMaxTorque);
    r.Finish();
    return level;
}

// Fills the paint styles and the colours of one car. Stickers must be there and not empty because
// the first one is the default; no such check is made for colours.
void ReadStyles(ContentReader& car, Vehicle& v) {
    car.Require("stickers");
    std::map<std::string, std::string> seen;
    for (ContentReader& s : car.Objects("stickers")) {
        VehicleStyle style;
        style.id = s.RequireString("id");
        Unique(seen, s, "id", style.id);
        s.Read("mat", style.mat);
        s.Read("buttonColor", style.buttonColor);
        s.Read("btnAtlas", style.btnAtlas);
        s.Read("btnSprite", style.btnSprite);
        s.Read("price", style.price, 0, kMaxPrice);
        s.ReadEnum("priceType", style.priceType, kPriceTypes);
        s.Finish();
        // The id has been copied into the seen map by now, so moving the style away loses nothing
        // that a later duplicate check needs.
        v.stickers.push_back(std::move(style));
    }
    car.Check(!v.stickers.empty(), "stickers", "a car needs at least one paint style (the first is the default)");

    // Styles and colours are separate id spaces: a style "red" and a colour "red" may coexist on
    // one car, but two colours "red" may not.
    seen.clear();
    for (ContentReader& c : car.Objects("colors")) {
        VehicleColor color;
        color.id = c.RequireString("id");
        Unique(seen, c, "id", color.id);
        c.Read("color", color.color);
        c.Read("buttonColor", color.buttonColor);
        c.Read("price", color.price, 0, kMaxPrice);
        c.ReadEnum("priceType", color.priceType, kPriceTypes);
        c.Finish();
        v.colors.push_back(std::move(color));
    }
}

// Builds one car and checks it against the level table of its class, so db must already hold the
// technical specs. The caller checks that the id is unique, as this function sees one car only.
std::unique_ptr<VehicleObj> ReadVehicle(ContentReader& car, const VehicleDB& db) {
    auto obj = std::make_unique<VehicleObj>();
    car.Read("mAtlas", obj->mAtlas);
    car.Read("mSpriteName", obj->mSpriteName);
    car.Read("wheels", obj->wheels);
    car.Read("vehicleMesh", obj->vehicleSettinngs.vehicleMesh);

    // v refers into obj, so the writes below fill the record that is returned, not a copy.
    Vehicle& v = obj->vehicle();
    v.vehicleId = car.RequireId("vehicleId");
    car.Read("DMD_vehicleId", v.DMD_vehicleId);
    // The class is mandatory because it picks the level table that the car is measured against
    // further down.
    car.Require("vehicleClass");
    car.ReadEnum("vehicleClass", v.vehicleClass, kVehicleClasses);
    v.brand = car.RequireString("brand");
    v.model = car.RequireString("model");
    car.Read("price", v.price, 0, kMaxPrice);
    car.ReadEnum("priceType", v.priceType, kPriceTypes);
    car.Read("stylePrice", v.stylePrice, 0, kMaxPrice);
    // Only the first pair spells out its type and the others convert to it, so a member added to
    // this list must have the same type as menuAtlas.
    for (auto [key, field] : {std::pair{"menuAtlas", &v.menuAtlas}, {"menuSpriteName", &v.menuSpriteName},
                              {"playerPrefab", &v.playerPrefab}, {"garagePrefab", &v.garagePrefab},
                              {"ghostPrefab", &v.ghostPrefab}, {"garageObj", &v.garageObj},
                              {"sceneObj", &v.sceneObj}, {"defaultMaterial", &v.defaultMaterial},
                              {"lowMaterial", &v.lowMaterial}})
        car.Read(key, *field);
    ReadStyles(car, v);

    car.Require("level");
    // Levels count from 1, so a car of level 3 needs a table of at least 3 rows.
    car.Read("level", v.level, 1, kMaxLevel);
    car.Read("maxUpgradeLevel", v.maxUpgradeLevel, 0, kMaxLevel);
    if (car.Has("defaultSpecs")) {
        ContentReader spec = car.Object("defaultSpecs");
        ReadSpecPrice(spec, v.defaultSpecs);
    }
    for (ContentReader& step : car.Objects("upgrades")) {
        VehicleSpec spec;
        ReadSpecPrice(step, spec);
        v.upgrades.push_back(std::move(spec));
    }
    // Upgrade step j runs on class level level + j + 1, so the steps must fill level+1..maxUpgradeLevel.
    size_t steps = static_cast<size_t>(std::max(0, v.maxUpgradeLevel - v.level));
    // Level 2 with maxUpgradeLevel 5 needs 3 steps, for levels 3, 4 and 5. A maxUpgradeLevel at or
    // below the level needs none: the difference is held at 0 before the cast, as a negative one
    // would become a huge unsigned number.
    car.Check(v.upgrades.size() == steps, "upgrades",
              std::to_string(v.upgrades.size()) + " steps, but level " + std::to_string(v.level) +
                  " and maxUpgradeLevel " + std::to_string(v.maxUpgradeLevel) + " need " + std::to_string(steps));
    const std::vector<VehicleLevelSpec>* levels = db.FindTechnicSpecs(v.vehicleClass);
    // The larger of the two counts, because maxUpgradeLevel may be lower than the starting level:
    // level 3 with maxUpgradeLevel 0 still needs 3 rows.
    size_t needed = static_cast<size_t>(std::max(v.level, v.maxUpgradeLevel));
    // A class without any table gives a null pointer and is reported as having 0 levels. The error
    // names the field that set the demand: without upgrades that is level, otherwise
    // maxUpgradeLevel, which is then the higher one.
    if (!levels || levels->size() < needed)
        car.Fail(v.upgrades.empty() ? "level" : "maxUpgradeLevel",
                 "class has " + std::to_string(levels ? levels->size() : 0) + " technical levels, the car needs " +
                     std::to_string(needed));
    car.Finish();
    return obj;
}

std::unique_ptr<VehicleDB> ReadVehicles(const json& doc) {
    ContentReader root(kVehiclesFile, doc);
    auto db = std::make_unique<VehicleDB>();
    root.Read("ghostPrefab", db->ghostPrefab);
    root.Read("ghostMeshes", db->ghostMeshes);

    root.Require("vehicleTechnicSpecs");
    // Keyed by the class value, with the path of its first table, so that a second table for a
    // class is refused instead of competing with the first in lookups.
    std::map<VehicleClass, std::string> classSeen;
    for (ContentReader& table : root.Objects("vehicleTechnicSpecs")) {
        VehicleTechnicSpecList list;
        table.Require("vehicleClass");
        table.ReadEnum("vehicleClass", list.vehicleClass, kVehicleClasses);
        auto [it, inserted] = classSeen.emplace(list.vehicleClass, table.FieldPath("vehicleClass"));
        if (!inserted) table.Fail("vehicleClass", "a second level table for this class (first at " + it->second + ")");
        table.Require("levels");
        for (ContentReader& level : table.Objects("levels")) list.levels.push_back(ReadLevel(level));
        table.Check(!list.levels.empty(), "levels", "a class needs at least one technical level");
        table.Finish();
        db->vehicleTechnicSpecs.push_back(std::move(list));
    }

    // The cars come after the level tables because ReadVehicle looks up its class in db; in the
    // reverse order every lookup would run against an empty table list.
    root.Require("vehicles");
    std::map<std::string, std::string> ids;
    for (ContentReader& car : root.Objects("vehicles")) {
        auto obj = ReadVehicle(car, *db);
        // The check has to precede the push_back, which moves obj away and leaves it null.
        Unique(ids, car, "vehicleId", obj->vehicle().vehicleId);
        db->vehicles.userVehicles.push_back(std::move(obj));
    }
    root.Check(!db->vehicles.userVehicles.empty(), "vehicles", "the catalogue has no vehicle");
    root.Finish();
    return db;
}

// ---- tracks.json ------------------------------------------------------------------------

std::unique_ptr<TrackObj> ReadTrack(ContentReader& r) {
    auto obj = std::make_unique<TrackObj>();
    Track& t = obj->m_track;
    t.sceneName = r.RequireString("sceneName");
    // IsIdentifier limits the characters but sets no length limit, so both tests are needed for
    // the rule given in the message.
    r.Check(IsIdentifier(t.sceneName) && ContentReader::IsSafeId(t.sceneName), "sceneName",
            "a scene name is a simple identifier (letters, digits, _; at most 64)");
    t.trackName = r.RequireString("trackName");
    r.ReadEnum("weather", t.weather, {"Sunny", "Rainy", "Snowy"});
    for (ContentReader& b : r.Objects("leaderboards")) {
        Leaderboard board;
        b.Require("scoreType");
        b.ReadEnum("scoreType", board.scoreType, {"Drift", "TimeTrial", "Distance", "Overtake"});
        b.Read("gsId", board.gsId);
        b.Read("androidId", board.androidId);
        b.Read("iosId", board.iosId);
        b.Finish();
        t.leaderboards.push_back(std::move(board));
    }
    r.Read("soundtrack", t.soundtrack);
    r.Read("musicVolume", t.musicVolume, 0, 1);
    r.Read("hasTunnel", t.hasTunnel);
    r.Read("fogLight", t.fogLight);
    r.Read("cubemap", t.cubemap);
    r.Read("price", t.price, 0, kMaxPrice);
    r.ReadEnum("priceType", t.priceType, kPriceTypes);
    r.Read("isLoop", t.isLoop);
    // Only the range is checked here. Whether gold must be above or below silver depends on the
    // kind of race, so the order is checked in CheckCups once a mode lists the track.
    r.Read("goldCupScore", t.goldCupScore, 0, kMaxScore);
    r.Read("silverCupScore", t.silverCupScore, 0, kMaxScore);
    r.Read("bronzeCupScore", t.bronzeCupScore, 0, kMaxScore);
    r.Read("particlesBody", t.particlesBody);
    r.Read("particlesTire", t.particlesTire);
    r.Read("particlesTireColor", t.particlesTireColor);
    // The size rule applies only to a list that is given: one or three colours are refused, while
    // a track without the field skips the check.
    if (r.Has("particlesBodyColors")) {
        r.Read("particlesBodyColors", t.particlesBodyColors);
        r.Check(t.particlesBodyColors.size() == 2, "particlesBodyColors", "expected a list of 2 colours");
    }
    r.Read("menuAtlas", t.menuAtlas);
    r.Read("menuSpriteName", t.menuSpriteName);
    r.Read("mAtlas", obj->mAtlas);
    r.Read("mSpriteName", obj->mSpriteName);
    r.Finish();
    return obj;
}

std::unique_ptr<TrackDB> ReadTracks(const json& doc) {
    ContentReader root(kTracksFile, doc);
    auto db = std::make_unique<TrackDB>();
    root.Require("tracks");
    std::map<std::string, std::string> names;
    for (ContentReader& r : root.Objects("tracks")) {
        // The path recorded for each scene name lets the error for a later duplicate point back to
        // the first track.
        auto obj = ReadTrack(r);
        // A second track of the same scene could never be found by name: refuse it.
        Unique(names, r, "sceneName", obj->m_track.sceneName);
        db->allTracks.tracks.push_back(std::move(obj));
    }
    root.Check(!db->allTracks.tracks.empty(), "tracks", "the catalogue has no track");
    root.Finish();
    return db;
}

// ---- modes.json -------------------------------------------------------------------------

using Catalogues = ContentCatalogues;

// A timed race needs 0 < gold < silver < bronze seconds; a drift race gold > silver > bronze > 0
// points. The bronze threshold is the race's target; a threshold of 0 offers no cup. The error
// names the first cup score out of order.
void CheckCups(const Track& t, size_t index, ModeClass mode, const std::string& listedAt) {
    // Training is the timed case and anything else is judged by drift points, so a further timed
    // mode would have to be added here as well as at the call in ReadModes.
    bool timed = mode == ModeClass::Training;
    const std::pair<const char*, float> cups[] = {
        {"goldCupScore", t.goldCupScore}, {"silverCupScore", t.silverCupScore}, {"bronzeCupScore", t.bronzeCupScore}};
    // Bronze is tested by itself first, since the loop skips zero scores and would let a missing
    // bronze pass.
    const char* bad = t.bronzeCupScore > 0 ? nullptr : "bronzeCupScore";
    float last = 0;
    // Each score is compared with the last one that was not 0. Timed 80, 70, 90 fails at silver,
    // as 70 <= 80, and the loop then skips bronze so that the first fault is kept. Timed 60, 0, 90
    // passes, because silver is skipped and 90 is compared with 60. Equal scores are refused in
    // both directions.
    for (auto [name, score] : cups) {
        if (bad || score == 0) continue;
        if (last != 0 && (timed ? score <= last : score >= last)) bad = name;
        last = score;
    }
    if (!bad) return;
    // %g keeps six significant digits, so a score of 1234567 shows as 1.23457e+06 in the message;
    // three such numbers and the text fit the buffer.
    char values[96];
    std::snprintf(values, sizeof values, " (gold %g, silver %g, bronze %g)", t.goldCupScore, t.silverCupScore,
                  t.bronzeCupScore);
    // The fault lies in the scores, so the error is filed under tracks.json although it is found
    // while reading modes.json. With index 3 the field reads tracks[3].silverCupScore, and
    // listedAt says which mode entry demanded the order.
    throw ContentError(kTracksFile, "tracks[" + std::to_string(index) + "]." + bad,
                       std::string(ModeClassName(mode)) + " race (" + listedAt + ") needs " +
                           (timed ? "0 < gold < silver < bronze seconds" : "gold > silver > bronze > 0 drift points") +
                           values);
}

// Builds the modes and turns their track and vehicle ids into pointers through cat. Those pointers
// do not own anything: the records stay with the vehicle and track databases, which must outlive
// the modes.
std::unique_ptr<ModeDB> ReadModes(const json& doc, const Catalogues& cat) {
    ContentReader root(kModesFile, doc);
    auto db = std::make_unique<ModeDB>();
    root.Require("modes");
    for (ContentReader& r : root.Objects("modes")) {
        auto obj = std::make_unique<ModeObj>();
        ModeCore& core = obj->modeCore;
        core.title = r.RequireString("title");
        r.Require("modeType");
        core.modeType = ModeClass::Mode;
        r.ReadEnum("modeType", core.modeType,
                   {"None", "Mode", "Training", "Career", "Arena", "LicenseMode", "Offroad", "Rally", "Asphalt"});
        // "None" stays in the list above to keep the names in step with the enumeration values,
        // and is refused here as a choice.
        r.Check(core.modeType != ModeClass::None, "modeType", "a mode definition must name a mode class");

        core.trackInfos.clear();
        // Made anew for each mode, so different modes may share a track but one mode cannot list
        // it twice.
        std::map<std::string, std::string> listed;
        for (ContentReader& info : r.Objects("trackInfos")) {
            ModeTrackInfo ti;
            std::string scene = info.RequireString("track");
            auto it = cat.tracks.find(scene);
            // Fail has to leave by exception, because the lines below dereference the iterator.
            if (it == cat.tracks.end()) info.Fail("track", "no track with scene name \"" + scene + "\" in tracks.json");
            Unique(listed, info, "track", scene);
            ti.trackObj = it->second.first;
            info.Read("startTime", ti.startTime, 0, kMaxStartTime);
            // An arena race times out when its countdown runs out; 0 would end it at once.
            if (core.modeType == ModeClass::Arena) Positive(info, "startTime", ti.startTime);
            info.Read("laps", ti.laps, 1, kMaxLaps);
            info.Finish();
            // Only these two modes are held to the cup order; a track listed by other modes alone
            // may have scores in any order.
            if (core.modeType == ModeClass::Training || core.modeType == ModeClass::Arena)
                CheckCups(ti.trackObj->m_track, it->second.second, core.modeType, kModesFile + std::string(" ") + info.path());
            core.trackInfos.push_back(ti);
        }

        // The ids are read as plain strings first and resolved one by one, so that an unknown one
        // can be reported with its position, such as vehicles[2].
        std::vector<std::string> vehicleIds;
        r.Read("vehicles", vehicleIds);
        core.vehicles.clear();
        for (size_t i = 0; i < vehicleIds.size(); ++i) {
            auto it = cat.vehicles.find(vehicleIds[i]);
            if (it == cat.vehicles.end())
                r.Fail("vehicles[" + std::to_string(i) + "]", "no vehicle with id \"" + vehicleIds[i] + "\" in vehicles.json");
            core.vehicles.push_back(it->second);
        }

        r.Read("modeMaxMoney", core.modeMaxMoney, 0, kMaxPrice);
        r.Read("modDriftParaCarpan", core.modDriftParaCarpan, 0, kMaxFactor);
        for (auto [key, field] : {std::pair{"goldCupMoney", &core.goldCupMoney}, {"silverCupMoney", &core.silverCupMoney},
                                  {"bronzeCupMoney", &core.bronzeCupMoney}}) {
            r.Read(key, *field, 0, kMaxPrice);
        }
        r.Read("menuAtlas", core.menuAtlas);
        r.Read("menuSpriteName", core.menuSpriteName);
        r.Read("active", core.active);
        r.Finish();
        db->allModes.modes.push_back(std::move(obj));
    }
    root.Check(!db->allModes.modes.empty(), "modes", "the catalogue has no mode");
    root.Finish();
    return db;
}

// ---- settings.json ----------------------------------------------------------------------

void ReadGameSetter(ContentReader& r, GameSetter& g, const Catalogues& cat) {
    // Read into a local and never copied to g, so the field is known to the reader but no value
    // from the file reaches the settings record.
    std::string signature;
    r.Read("serverSignature", signature);
    r.Check(signature.empty(), "serverSignature",
            "the signing key is a deployment setting and must not be in the repository; leave it empty");
    // Whole-number tunables and their upper bounds (all start at 0).
    const struct { const char* key; int* field; long long max; } ints[] = {
        {"servicesSyncTime", &g.servicesSyncTime, kMaxSeconds},
        {"checkChallengeServerTime", &g.checkChallengeServerTime, kMaxSeconds},
        {"friendSyncTime", &g.friendSyncTime, kMaxSeconds},
        {"houseAdCheckTime", &g.houseAdCheckTime, kMaxSeconds},
        {"inviteFriendTime", &g.inviteFriendTime, kMaxSeconds},
        {"serverSyncTime", &g.serverSyncTime, kMaxSeconds},
        {"challengerGamesLimit", &g.challengerGamesLimit, kMaxCount},
        {"serverId", &g.serverId, kMaxCount},
        {"defaultMoney", &g.defaultMoney, kMaxPrice},
        {"defaultGold", &g.defaultGold, kMaxPrice},
        {"inviteFriendCount", &g.inviteFriendCount, kMaxCount},
        {"inviteFriendMoney", &g.inviteFriendMoney, kMaxPrice},
        {"moneyForFirstPosition", &g.moneyForFirstPosition, kMaxPrice},
        {"trialMoneyPerLap", &g.trialMoneyPerLap, kMaxPrice},
        {"trialHiScoreMoney", &g.trialHiScoreMoney, kMaxPrice},
        {"revivePrice", &g.revivePrice, kMaxPrice},
        {"perfectLimit", &g.perfectLimit, kMaxCount},
        {"excellentLimit", &g.excellentLimit, kMaxCount},
        {"outstandingLimit", &g.outstandingLimit, kMaxCount},
        {"waypointTimePrice", &g.waypointTimePrice, kMaxPrice},
        {"coinsPerInvite", &g.coinsPerInvite, kMaxPrice},
        {"rateMoney", &g.rateMoney, kMaxPrice},
    };
    // The largest bound, 1,000,000,000, still fits a 32-bit int, so a number that passes the range
    // check cannot overflow its field.
    for (const auto& f : ints) r.Read(f.key, *f.field, 0, f.max);
    const struct { const char* key; float* field; float max; } floats[] = {
        {"minTiltSens", &g.minTiltSens, kMaxSensitivity},
        {"maxTiltSens", &g.maxTiltSens, kMaxSensitivity},
        {"minSteeringSens", &g.minSteeringSens, kMaxSensitivity},
        {"maxSteeringSens", &g.maxSteeringSens, kMaxSensitivity},
        {"moneyPerDrift", &g.moneyPerDrift, static_cast<float>(kMaxPrice)},
        {"moneyPerCheckpoint", &g.moneyPerCheckpoint, static_cast<float>(kMaxPrice)},
    };
    for (const auto& f : floats) r.Read(f.key, *f.field, 0.0f, f.max);
    // These comparisons need both values of a pair, so they follow the two table loops. Equal
    // limits are allowed, and the error names the upper field of the pair.
    r.Check(g.minTiltSens <= g.maxTiltSens, "maxTiltSens", "must not be below minTiltSens");
    r.Check(g.minSteeringSens <= g.maxSteeringSens, "maxSteeringSens", "must not be below minSteeringSens");
    r.Check(g.perfectLimit <= g.excellentLimit, "excellentLimit", "must not be below perfectLimit");
    r.Check(g.excellentLimit <= g.outstandingLimit, "outstandingLimit", "must not be below excellentLimit");
    r.Read("_debug", g._debug);
    r.Read("appVersion", g.appVersion);
    r.Read("analyticsProfileId", g.analyticsProfileId);
    r.Read("analyticsAppName", g.analyticsAppName);
    r.Read("defaultVehicle", g.defaultVehicle);
    // This reference is why the vehicles have to be loaded and catalogued before the settings are
    // read.
    r.Check(cat.vehicles.count(g.defaultVehicle) == 1, "defaultVehicle",
            "no vehicle with id \"" + g.defaultVehicle + "\" in vehicles.json");
    r.Finish();
}

// Reads the player options that ship with the content. A volume of 0 is valid and means silence,
// but both sensitivities must be above 0.
void ReadOptions(ContentReader& r, UserOptions& o) {
    r.ReadEnum("ctrl", o.ctrl, {"Manual", "SemiAuto", "TiltAuto", "TiltManual"});
    r.Read("volume", o.volume, 0, 1);
    r.Read("tiltSens", o.tiltSens, 0, kMaxSensitivity);
    Positive(r, "tiltSens", o.tiltSens);
    r.Read("steeringSens", o.steeringSens, 0, kMaxSensitivity);
    Positive(r, "steeringSens", o.steeringSens);
    r.Read("music", o.music);
    r.Read("soundFx", o.soundFx);
    r.Read("uiSound", o.uiSound);
    r.Read("currentCamInd", o.currentCamInd, 0, 100);
    r.ReadEnum("graphicQuality", o.graphicQuality, {"MID", "HIGH"});
    r.ReadEnum("resolution", o.resolution, {"MID", "HIGH", "ULTRA"});
    r.Read("colorFx", o.colorFx);
    r.Read("dof", o.dof);
    r.Read("assist", o.assist);
    r.Finish();
}

}  // namespace

// Does no checks on records. The result can be handed to Build repeatedly, as Build takes it by
// const reference and leaves it unchanged.
ContentFiles ContentLoader::ReadFiles(const std::string& contentDir) {
    ContentFiles files;
    files.vehicles = ReadJsonFile(contentDir, kVehiclesFile);
    files.tracks = ReadJsonFile(contentDir, kTracksFile);
    files.modes = ReadJsonFile(contentDir, kModesFile);
    files.settings = ReadJsonFile(contentDir, kSettingsFile);
    files.career = ReadJsonFile(contentDir, CareerContent::kFile);
    files.licenses = ReadJsonFile(contentDir, LicenseContent::kFile);
    // Optional files: without demonstration runs the courses have none, without the
    // achievement and daily-reward catalogues those lists are empty.
    auto optional = [&](nlohmann::json& out, const char* file) {
        // A missing file leaves out as the null value it was created with, which Build can tell
        // from a parsed file. A file that exists goes through the same reading as the mandatory
        // ones, so being optional does not excuse bad JSON.
        if (std::filesystem::exists(std::filesystem::path(contentDir) / file)) out = ReadJsonFile(contentDir, file);
    };
    optional(files.licenseDemos, LicenseDemoContent::kFile);
    optional(files.achievements, AchievementContent::kFile);
    optional(files.dailyRewards, DailyRewardContent::kFile);
    return files;
}

AllSettings ContentLoader::LoadAll(const std::string& contentDir) { return Build(ReadFiles(contentDir)); }

// The order of the steps is a dependency chain: modes, settings, career, licences and daily
// rewards need the catalogue, the demonstration runs need the licences, and the achievements need
// the career.
AllSettings ContentLoader::Build(const ContentFiles& files) {
    AllSettings settings;
    AssetsDB& assets = settings.assets;
    assets.vehicleDB = ReadVehicles(files.vehicles);
    assets.trackDB = ReadTracks(files.tracks);

    Catalogues cat;
    // The catalogue borrows raw pointers to records owned through unique_ptr. They stay valid when
    // settings is returned, since moving the owners does not move the records. The catalogue
    // itself ends with this function. Duplicate ids were refused earlier, so emplace drops no
    // entry.
    for (const auto& obj : assets.vehicleDB->vehicles.userVehicles) cat.vehicles.emplace(obj->vehicle().vehicleId, obj.get());
    const auto& tracks = assets.trackDB->allTracks.tracks;
    // The position i is kept beside the pointer so that a later error about this track can name
    // its place in tracks.json.
    for (size_t i = 0; i < tracks.size(); ++i) cat.tracks.emplace(tracks[i]->m_track.sceneName, std::pair{tracks[i].get(), i});
    assets.modeDB = ReadModes(files.modes, cat);

    // The two sections are closed by their own reader functions; root.Finish then closes the top
    // level of the file.
    ContentReader root(kSettingsFile, files.settings);
    ContentReader game = root.Object("gameSettings");
    ReadGameSetter(game, settings.gameSettings, cat);
    ContentReader options = root.Object("options");
    ReadOptions(options, settings.options);
    root.Finish();

    assets.careerDB = CareerContent::Read(files.career, cat);
    assets.licenseDB = LicenseContent::Read(files.licenses, cat);
    // The runs are added to the licence database built just above rather than to one of their own,
    // so this line cannot move before it; null means there is nothing to add.
    if (!files.licenseDemos.is_null()) LicenseDemoContent::Read(files.licenseDemos, *assets.licenseDB);
    // Unlike the demonstration runs, the achievements and daily rewards are passed on even when
    // null, so that their databases exist in either case.
    assets.achievementsDB = AchievementContent::Read(files.achievements, *assets.careerDB);
    assets.dailyRewardsDB = DailyRewardContent::Read(files.dailyRewards, cat);
    return settings;
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. The views point to string literals, which live as long.
const std::vector<std::string_view>& ContentLoader::GameLayerNames() {
    static const std::vector<std::string_view> names = {
        "Road", "Opponent", "Ghost", "Player", "AI", "AIRefresh", "PlayerRefresh", "UI", "Waypoint",
        "LapTrigger", "Offroad", "Default", "Car", "ReplayCameraTrigger", "Wheel", "OnlyPlayerInteraction",
        "Plant", "Duba"};
    return names;
}

// Builds the table in three passes: each entry is checked and stored, then the engine's fixed
// layers are compared, then the names the game needs are looked up. Layers that are not listed
// keep an empty name.
LayerNames ContentLoader::LoadLayerNames(const std::string& contentDir) {
    json doc = ReadJsonFile(contentDir, kLayersFile);
    ContentReader root(kLayersFile, doc);
    const json& layers = root.Raw("layers");
    if (!layers.is_object()) root.Fail("layers", "expected an object of layer number -> name");
    LayerNames names;
    std::map<std::string, std::string> seen;
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        std::string field = "layers." + it.key();
        const std::string& key = it.key();
        // Two digits at most keeps stoi from overflowing on a long key, and a key that is not a
        // number becomes -1, which the range test below refuses.
        bool numeric = !key.empty() && key.size() <= 2 &&
                       std::all_of(key.begin(), key.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        int layer = numeric ? std::stoi(key) : -1;
        // Converting back and comparing refuses leading zeros: "07" gives 7, which prints as "7".
        // Otherwise "7" and "07" could both claim layer 7.
        if (layer < 0 || layer > 31 || std::to_string(layer) != key)
            throw ContentError(kLayersFile, field, "a layer number is 0..31");
        // The type is tested before the get, which would throw the JSON library's own exception
        // for a non-string, without the file and field.
        if (!it.value().is_string() || it.value().get<std::string>().empty())
            throw ContentError(kLayersFile, field, "expected a layer name");
        std::string name = it.value().get<std::string>();
        // A name must lead to one number only, since the game finds layers by name.
        auto [first, inserted] = seen.emplace(name, field);
        if (!inserted) throw ContentError(kLayersFile, field, "duplicate name \"" + name + "\" (first at " + first->second + ")");
        names[static_cast<size_t>(layer)] = name;
    }
    // The engine's own layers keep their numbers.
    const std::pair<int, const char*> builtIn[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    // A built-in layer left out of the file fails here too, because its name is still empty and so
    // differs from the expected one.
    for (auto [layer, name] : builtIn)
        if (names[static_cast<size_t>(layer)] != name)
            throw ContentError(kLayersFile, "layers." + std::to_string(layer), std::string("must be \"") + name + "\"");
    // "Default" and "UI" appear in both lists: the loop above ties them to a number, while this
    // one asks only that a name is present under some number.
    for (std::string_view name : GameLayerNames())
        if (!seen.count(std::string(name)))
            throw ContentError(kLayersFile, "layers", "the game's layer \"" + std::string(name) + "\" has no number");
    root.Finish();
    return names;
}

// Passes all 32 entries on, the empty ones included, so the engine is told about unnamed layers as
// well. It makes no checks itself and relies on a table from LoadLayerNames.
void ContentLoader::ApplyLayerNames(const LayerNames& names) {
    for (int i = 0; i < 32; ++i) LayerMask::SetLayerName(i, names[static_cast<size_t>(i)]);
}
