#include "foundation/ContentLoader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/LayerMask.h"
#include "foundation/ContentReader.h"

using nlohmann::json;

namespace {

constexpr const char* kSettingsFile = "settings.json";
constexpr const char* kVehiclesFile = "vehicles.json";
constexpr const char* kTracksFile = "tracks.json";
constexpr const char* kModesFile = "modes.json";
constexpr const char* kLayersFile = "layers.json";

// Enumeration names in value order.
const std::initializer_list<std::string_view> kPriceTypes = {"Money", "Gold"};
const std::initializer_list<std::string_view> kVehicleClasses = {"Rally2WD", "GroupB", "Crossover", "Rally4WD"};

json ReadJsonFile(const std::string& dir, const char* name) {
    std::string path = dir + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(name, "", "cannot open " + path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        // Turn the byte offset into a line and column the designer can find.
        size_t offset = std::min<size_t>(e.byte, text.size());
        int line = 1, column = 1;
        for (size_t i = 0; i + 1 < offset; ++i) {
            if (text[i] == '\n') { ++line; column = 1; } else { ++column; }
        }
        throw ContentError(name, "", "invalid JSON at line " + std::to_string(line) + " column " +
                                         std::to_string(column));
    }
}

void NonNegative(const ContentReader& r, std::string_view key, float value) {
    r.Check(value >= 0, key, "must not be negative");
}

void Positive(const ContentReader& r, std::string_view key, float value) {
    r.Check(value > 0, key, "must be greater than 0");
}

bool IsIdentifier(const std::string& s) {
    if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Refuses a second entry with the same key; names the first one.
void Unique(std::map<std::string, std::string>& seen, const ContentReader& r, std::string_view key,
            const std::string& value) {
    auto [it, inserted] = seen.emplace(value, r.FieldPath(key));
    if (!inserted) r.Fail(key, "duplicate id \"" + value + "\" (first at " + it->second + ")");
}

// ---- vehicles.json ----------------------------------------------------------------------

void ReadSpecPrice(ContentReader& r, VehicleSpec& spec) {
    r.Read("price", spec.price);
    NonNegative(r, "price", static_cast<float>(spec.price));
    r.ReadEnum("priceType", spec.priceType, kPriceTypes);
    r.Read("garageEngine", spec.garageEngine);
    r.Read("garageTorque", spec.garageTorque);
    r.Read("garageTire", spec.garageTire);
    r.Read("garageChasis", spec.garageChasis);
    r.Finish();
}

VehicleLevelSpec ReadLevel(ContentReader& r) {
    VehicleLevelSpec level;
    r.Require("motorCurve");
    r.Read("motorCurve", *level.motorCurve);
    for (const char* key : {"maxSpeed", "driftLimit", "driftPoint", "speedMultiplier", "maxTorque"}) r.Require(key);
    r.Read("maxSpeed", level.maxSpeed);
    Positive(r, "maxSpeed", level.maxSpeed);
    r.Read("driftLimit", level.driftLimit);
    Positive(r, "driftLimit", level.driftLimit);
    r.Read("driftPoint", level.driftPoint);
    NonNegative(r, "driftPoint", level.driftPoint);
    r.Read("speedMultiplier", level.speedMultiplier);
    Positive(r, "speedMultiplier", level.speedMultiplier);
    r.Read("maxTorque", level.maxTorque);
    Positive(r, "maxTorque", static_cast<float>(level.maxTorque));
    r.Finish();
    return level;
}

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
        s.Read("price", style.price);
        NonNegative(s, "price", static_cast<float>(style.price));
        s.ReadEnum("priceType", style.priceType, kPriceTypes);
        s.Finish();
        v.stickers.push_back(std::move(style));
    }
    car.Check(!v.stickers.empty(), "stickers", "a car needs at least one paint style (the first is the default)");

    seen.clear();
    for (ContentReader& c : car.Objects("colors")) {
        VehicleColor color;
        color.id = c.RequireString("id");
        Unique(seen, c, "id", color.id);
        c.Read("color", color.color);
        c.Read("buttonColor", color.buttonColor);
        c.Read("price", color.price);
        NonNegative(c, "price", static_cast<float>(color.price));
        c.ReadEnum("priceType", color.priceType, kPriceTypes);
        c.Finish();
        v.colors.push_back(std::move(color));
    }
}

std::unique_ptr<VehicleObj> ReadVehicle(ContentReader& car, const VehicleDB& db) {
    auto obj = std::make_unique<VehicleObj>();
    car.Read("mAtlas", obj->mAtlas);
    car.Read("mSpriteName", obj->mSpriteName);
    car.Read("wheels", obj->wheels);
    car.Read("vehicleMesh", obj->vehicleSettinngs.vehicleMesh);

    Vehicle& v = obj->vehicle();
    v.vehicleId = car.RequireString("vehicleId");
    car.Read("DMD_vehicleId", v.DMD_vehicleId);
    car.Require("vehicleClass");
    car.ReadEnum("vehicleClass", v.vehicleClass, kVehicleClasses);
    v.brand = car.RequireString("brand");
    v.model = car.RequireString("model");
    car.Read("price", v.price);
    NonNegative(car, "price", static_cast<float>(v.price));
    car.ReadEnum("priceType", v.priceType, kPriceTypes);
    car.Read("stylePrice", v.stylePrice);
    NonNegative(car, "stylePrice", static_cast<float>(v.stylePrice));
    for (auto [key, field] : {std::pair{"menuAtlas", &v.menuAtlas}, {"menuSpriteName", &v.menuSpriteName},
                              {"playerPrefab", &v.playerPrefab}, {"garagePrefab", &v.garagePrefab},
                              {"ghostPrefab", &v.ghostPrefab}, {"garageObj", &v.garageObj},
                              {"sceneObj", &v.sceneObj}, {"defaultMaterial", &v.defaultMaterial},
                              {"lowMaterial", &v.lowMaterial}})
        car.Read(key, *field);
    ReadStyles(car, v);

    car.Require("level");
    car.Read("level", v.level);
    car.Check(v.level >= 1, "level", "the base level is 1-based and must be at least 1");
    car.Read("maxUpgradeLevel", v.maxUpgradeLevel);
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
    car.Check(v.upgrades.size() == steps, "upgrades",
              std::to_string(v.upgrades.size()) + " steps, but level " + std::to_string(v.level) +
                  " and maxUpgradeLevel " + std::to_string(v.maxUpgradeLevel) + " need " + std::to_string(steps));
    const std::vector<VehicleLevelSpec>* levels = db.FindTechnicSpecs(v.vehicleClass);
    size_t needed = static_cast<size_t>(std::max(v.level, v.maxUpgradeLevel));
    if (!levels || levels->size() < needed)
        car.Fail(v.upgrades.empty() ? "level" : "maxUpgradeLevel",
                 "class has " + std::to_string(levels ? levels->size() : 0) + " technical levels, the car needs " +
                     std::to_string(needed));
    car.Finish();
    return obj;
}

std::unique_ptr<VehicleDB> ReadVehicles(const std::string& dir) {
    json doc = ReadJsonFile(dir, kVehiclesFile);
    ContentReader root(kVehiclesFile, doc);
    auto db = std::make_unique<VehicleDB>();
    root.Read("ghostPrefab", db->ghostPrefab);
    root.Read("ghostMeshes", db->ghostMeshes);

    root.Require("vehicleTechnicSpecs");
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

    root.Require("vehicles");
    std::map<std::string, std::string> ids;
    for (ContentReader& car : root.Objects("vehicles")) {
        auto obj = ReadVehicle(car, *db);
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
    r.Check(IsIdentifier(t.sceneName), "sceneName", "a scene name is a simple identifier (letters, digits, _)");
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
    r.Read("musicVolume", t.musicVolume);
    r.Check(t.musicVolume >= 0 && t.musicVolume <= 1, "musicVolume", "must be within 0..1");
    r.Read("hasTunnel", t.hasTunnel);
    r.Read("fogLight", t.fogLight);
    r.Read("cubemap", t.cubemap);
    r.Read("price", t.price);
    NonNegative(r, "price", static_cast<float>(t.price));
    r.ReadEnum("priceType", t.priceType, kPriceTypes);
    r.Read("isLoop", t.isLoop);
    r.Read("goldCupScore", t.goldCupScore);
    r.Read("silverCupScore", t.silverCupScore);
    r.Read("bronzeCupScore", t.bronzeCupScore);
    for (auto [key, value] : {std::pair{"goldCupScore", t.goldCupScore}, {"silverCupScore", t.silverCupScore},
                              {"bronzeCupScore", t.bronzeCupScore}})
        NonNegative(r, key, value);
    r.Read("particlesBody", t.particlesBody);
    r.Read("particlesTire", t.particlesTire);
    r.Read("particlesTireColor", t.particlesTireColor);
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

std::unique_ptr<TrackDB> ReadTracks(const std::string& dir) {
    json doc = ReadJsonFile(dir, kTracksFile);
    ContentReader root(kTracksFile, doc);
    auto db = std::make_unique<TrackDB>();
    root.Require("tracks");
    std::map<std::string, std::string> names;
    for (ContentReader& r : root.Objects("tracks")) {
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

struct Catalogues {
    std::unordered_map<std::string, const VehicleObj*> vehicles;
    std::unordered_map<std::string, std::pair<const TrackObj*, size_t>> tracks;  // scene -> (track, index)
};

// A timed race needs 0 < gold < silver < bronze seconds; a drift race gold > silver > bronze > 0
// points. The bronze threshold is the race's target; a threshold of 0 offers no cup. The error
// names the first cup score out of order.
void CheckCups(const Track& t, size_t index, ModeClass mode, const std::string& listedAt) {
    bool timed = mode == ModeClass::Training;
    const std::pair<const char*, float> cups[] = {
        {"goldCupScore", t.goldCupScore}, {"silverCupScore", t.silverCupScore}, {"bronzeCupScore", t.bronzeCupScore}};
    const char* bad = t.bronzeCupScore > 0 ? nullptr : "bronzeCupScore";
    float last = 0;
    for (auto [name, score] : cups) {
        if (bad || score == 0) continue;
        if (last != 0 && (timed ? score <= last : score >= last)) bad = name;
        last = score;
    }
    if (!bad) return;
    char values[96];
    std::snprintf(values, sizeof values, " (gold %g, silver %g, bronze %g)", t.goldCupScore, t.silverCupScore,
                  t.bronzeCupScore);
    throw ContentError(kTracksFile, "tracks[" + std::to_string(index) + "]." + bad,
                       std::string(ModeClassName(mode)) + " race (" + listedAt + ") needs " +
                           (timed ? "0 < gold < silver < bronze seconds" : "gold > silver > bronze > 0 drift points") +
                           values);
}

std::unique_ptr<ModeDB> ReadModes(const std::string& dir, const Catalogues& cat) {
    json doc = ReadJsonFile(dir, kModesFile);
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
        r.Check(core.modeType != ModeClass::None, "modeType", "a mode definition must name a mode class");

        core.trackInfos.clear();
        std::map<std::string, std::string> listed;
        for (ContentReader& info : r.Objects("trackInfos")) {
            ModeTrackInfo ti;
            std::string scene = info.RequireString("track");
            auto it = cat.tracks.find(scene);
            if (it == cat.tracks.end()) info.Fail("track", "no track with scene name \"" + scene + "\" in tracks.json");
            Unique(listed, info, "track", scene);
            ti.trackObj = it->second.first;
            info.Read("startTime", ti.startTime);
            NonNegative(info, "startTime", ti.startTime);
            // An arena race times out when its countdown runs out; 0 would end it at once.
            if (core.modeType == ModeClass::Arena) Positive(info, "startTime", ti.startTime);
            info.Read("laps", ti.laps);
            info.Check(ti.laps >= 1, "laps", "must be at least 1");
            info.Finish();
            if (core.modeType == ModeClass::Training || core.modeType == ModeClass::Arena)
                CheckCups(ti.trackObj->m_track, it->second.second, core.modeType, kModesFile + std::string(" ") + info.path());
            core.trackInfos.push_back(ti);
        }

        std::vector<std::string> vehicleIds;
        r.Read("vehicles", vehicleIds);
        core.vehicles.clear();
        for (size_t i = 0; i < vehicleIds.size(); ++i) {
            auto it = cat.vehicles.find(vehicleIds[i]);
            if (it == cat.vehicles.end())
                r.Fail("vehicles[" + std::to_string(i) + "]", "no vehicle with id \"" + vehicleIds[i] + "\" in vehicles.json");
            core.vehicles.push_back(it->second);
        }

        r.Read("modeMaxMoney", core.modeMaxMoney);
        NonNegative(r, "modeMaxMoney", static_cast<float>(core.modeMaxMoney));
        r.Read("modDriftParaCarpan", core.modDriftParaCarpan);
        NonNegative(r, "modDriftParaCarpan", core.modDriftParaCarpan);
        for (auto [key, field] : {std::pair{"goldCupMoney", &core.goldCupMoney}, {"silverCupMoney", &core.silverCupMoney},
                                  {"bronzeCupMoney", &core.bronzeCupMoney}}) {
            r.Read(key, *field);
            NonNegative(r, key, static_cast<float>(*field));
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
    std::string signature;
    r.Read("serverSignature", signature);
    r.Check(signature.empty(), "serverSignature",
            "the signing key is a deployment setting and must not be in the repository; leave it empty");
    for (auto [key, field] : {std::pair{"servicesSyncTime", &g.servicesSyncTime},
                              {"checkChallengeServerTime", &g.checkChallengeServerTime},
                              {"friendSyncTime", &g.friendSyncTime}, {"houseAdCheckTime", &g.houseAdCheckTime},
                              {"inviteFriendTime", &g.inviteFriendTime}, {"serverSyncTime", &g.serverSyncTime},
                              {"challengerGamesLimit", &g.challengerGamesLimit}, {"serverId", &g.serverId},
                              {"defaultMoney", &g.defaultMoney}, {"defaultGold", &g.defaultGold},
                              {"inviteFriendCount", &g.inviteFriendCount}, {"inviteFriendMoney", &g.inviteFriendMoney},
                              {"moneyForFirstPosition", &g.moneyForFirstPosition},
                              {"trialMoneyPerLap", &g.trialMoneyPerLap}, {"trialHiScoreMoney", &g.trialHiScoreMoney},
                              {"revivePrice", &g.revivePrice}, {"perfectLimit", &g.perfectLimit},
                              {"excellentLimit", &g.excellentLimit}, {"outstandingLimit", &g.outstandingLimit},
                              {"waypointTimePrice", &g.waypointTimePrice}, {"coinsPerInvite", &g.coinsPerInvite},
                              {"rateMoney", &g.rateMoney}}) {
        r.Read(key, *field);
        NonNegative(r, key, static_cast<float>(*field));
    }
    for (auto [key, field] : {std::pair{"minTiltSens", &g.minTiltSens}, {"maxTiltSens", &g.maxTiltSens},
                              {"minSteeringSens", &g.minSteeringSens}, {"maxSteeringSens", &g.maxSteeringSens},
                              {"moneyPerDrift", &g.moneyPerDrift}, {"moneyPerCheckpoint", &g.moneyPerCheckpoint}}) {
        r.Read(key, *field);
        NonNegative(r, key, *field);
    }
    r.Check(g.minTiltSens <= g.maxTiltSens, "maxTiltSens", "must not be below minTiltSens");
    r.Check(g.minSteeringSens <= g.maxSteeringSens, "maxSteeringSens", "must not be below minSteeringSens");
    r.Check(g.perfectLimit <= g.excellentLimit, "excellentLimit", "must not be below perfectLimit");
    r.Check(g.excellentLimit <= g.outstandingLimit, "outstandingLimit", "must not be below excellentLimit");
    r.Read("_debug", g._debug);
    r.Read("appVersion", g.appVersion);
    r.Read("analyticsProfileId", g.analyticsProfileId);
    r.Read("analyticsAppName", g.analyticsAppName);
    r.Read("defaultVehicle", g.defaultVehicle);
    r.Check(cat.vehicles.count(g.defaultVehicle) == 1, "defaultVehicle",
            "no vehicle with id \"" + g.defaultVehicle + "\" in vehicles.json");
    r.Finish();
}

void ReadOptions(ContentReader& r, UserOptions& o) {
    r.ReadEnum("ctrl", o.ctrl, {"Manual", "SemiAuto", "TiltAuto", "TiltManual"});
    r.Read("volume", o.volume);
    r.Check(o.volume >= 0 && o.volume <= 1, "volume", "must be within 0..1");
    r.Read("tiltSens", o.tiltSens);
    Positive(r, "tiltSens", o.tiltSens);
    r.Read("steeringSens", o.steeringSens);
    Positive(r, "steeringSens", o.steeringSens);
    r.Read("music", o.music);
    r.Read("soundFx", o.soundFx);
    r.Read("uiSound", o.uiSound);
    r.Read("currentCamInd", o.currentCamInd);
    NonNegative(r, "currentCamInd", static_cast<float>(o.currentCamInd));
    r.ReadEnum("graphicQuality", o.graphicQuality, {"MID", "HIGH"});
    r.ReadEnum("resolution", o.resolution, {"MID", "HIGH", "ULTRA"});
    r.Read("colorFx", o.colorFx);
    r.Read("dof", o.dof);
    r.Read("assist", o.assist);
    r.Finish();
}

}  // namespace

AllSettings ContentLoader::LoadAll(const std::string& contentDir) {
    AllSettings settings;
    AssetsDB& assets = settings.assets;
    assets.vehicleDB = ReadVehicles(contentDir);
    assets.trackDB = ReadTracks(contentDir);

    Catalogues cat;
    for (const auto& obj : assets.vehicleDB->vehicles.userVehicles) cat.vehicles.emplace(obj->vehicle().vehicleId, obj.get());
    const auto& tracks = assets.trackDB->allTracks.tracks;
    for (size_t i = 0; i < tracks.size(); ++i) cat.tracks.emplace(tracks[i]->m_track.sceneName, std::pair{tracks[i].get(), i});
    assets.modeDB = ReadModes(contentDir, cat);

    json doc = ReadJsonFile(contentDir, kSettingsFile);
    ContentReader root(kSettingsFile, doc);
    ContentReader game = root.Object("gameSettings");
    ReadGameSetter(game, settings.gameSettings, cat);
    ContentReader options = root.Object("options");
    ReadOptions(options, settings.options);
    root.Finish();

    // Filled by the licence, career, achievement and daily-reward content when it exists.
    assets.careerDB = std::make_unique<CareerDB>();
    assets.licenseDB = std::make_unique<LicenseDB>();
    assets.achievementsDB = std::make_unique<AchievementsDB>();
    assets.dailyRewardsDB = std::make_unique<DailyRewardsDB>();
    return settings;
}

const std::vector<std::string_view>& ContentLoader::GameLayerNames() {
    static const std::vector<std::string_view> names = {
        "Road", "Opponent", "Ghost", "Player", "AI", "AIRefresh", "PlayerRefresh", "UI", "Waypoint",
        "LapTrigger", "Offroad", "Default", "Car", "ReplayCameraTrigger", "Wheel", "OnlyPlayerInteraction",
        "Plant", "Duba"};
    return names;
}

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
        bool numeric = !key.empty() && key.size() <= 2 &&
                       std::all_of(key.begin(), key.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        int layer = numeric ? std::stoi(key) : -1;
        if (layer < 0 || layer > 31 || std::to_string(layer) != key)
            throw ContentError(kLayersFile, field, "a layer number is 0..31");
        if (!it.value().is_string() || it.value().get<std::string>().empty())
            throw ContentError(kLayersFile, field, "expected a layer name");
        std::string name = it.value().get<std::string>();
        auto [first, inserted] = seen.emplace(name, field);
        if (!inserted) throw ContentError(kLayersFile, field, "duplicate name \"" + name + "\" (first at " + first->second + ")");
        names[static_cast<size_t>(layer)] = name;
    }
    // The engine's own layers keep their numbers.
    const std::pair<int, const char*> builtIn[] = {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}};
    for (auto [layer, name] : builtIn)
        if (names[static_cast<size_t>(layer)] != name)
            throw ContentError(kLayersFile, "layers." + std::to_string(layer), std::string("must be \"") + name + "\"");
    for (std::string_view name : GameLayerNames())
        if (!seen.count(std::string(name)))
            throw ContentError(kLayersFile, "layers", "the game's layer \"" + std::string(name) + "\" has no number");
    root.Finish();
    return names;
}

void ContentLoader::ApplyLayerNames(const LayerNames& names) {
    for (int i = 0; i < 32; ++i) LayerMask::SetLayerName(i, names[static_cast<size_t>(i)]);
}
