/*
 * Turns the parsed career document into a catalogue of seasons and events, and gives up at the
 * first broken rule by throwing. Read walks the seasons; ReadSeason checks the garage against the
 * vehicle catalogue before it reads the events, and ReadLevelValues checks each race against the
 * track catalogue. The two id maps in Read live for the whole document, so a repeated id is caught
 * wherever it occurs. The result comes back with its Seasons list still empty: CareerDB::Init has
 * to build it before any lookup.
 */
#include "foundation/CareerContent.h"

#include <algorithm>
#include <map>

#include "foundation/ContentReader.h"
#include "foundation/TrackObj.h"
#include "foundation/VehicleObj.h"

namespace {

constexpr long long kMaxMoney = 1'000'000'000;
constexpr long long kMaxLaps = 100;
constexpr float kMaxFactor = 100;
constexpr float kMaxCountDown = 3600;  // s
constexpr size_t kMaxEvents = 100;   // a season's
constexpr size_t kMaxSeasons = 100;

// The order must match the values of VehicleClass, because ClassName uses the enum value as an
// index into this list.
const std::initializer_list<std::string_view> kVehicleClasses = {"Rally2WD", "GroupB", "Crossover", "Rally4WD"};
const std::initializer_list<std::string_view> kMissionTypes = {"Classic",  "TimeTrial", "Distance",
                                                                "Overtake", "Drift",     "Survival"};

std::string ClassName(VehicleClass c) { return std::string(kVehicleClasses.begin()[static_cast<int>(c)]); }

// Refuses a second entry with the same key; names the first one.
void Unique(std::map<std::string, std::string>& seen, const ContentReader& r, std::string_view key,
            const std::string& value) {
    // A failed emplace keeps the old entry, so on a duplicate `it` holds the path where the value
    // was first seen.
    auto [it, inserted] = seen.emplace(value, r.FieldPath(key));
    if (!inserted) r.Fail(key, "duplicate id \"" + value + "\" (first at " + it->second + ")");
}

// A cup of a classic race: the worst finishing rank that still wins it (0: the cup is not
// offered) and its money.
ScoreMoney ReadCup(ContentReader& r) {
    int rank = 0;
    ScoreMoney cup;
    // The score is required, so a cup that is not offered has to say so with 0; the money carries
    // no such demand.
    r.Require("score");
    r.Read("score", rank, 0, CareerContent::kRacers);
    r.Read("money", cup.money, 0, kMaxMoney);
    r.Finish();
    cup.score = static_cast<float>(rank);
    return cup;
}

void ReadLevelValues(ContentReader& r, LevelValues& lv, const ContentCatalogues& cat) {
    r.ReadEnum("missionType", lv.missionType, kMissionTypes);
    r.Check(lv.missionType == MissionType::Classic, "missionType",
            "a career event is a Classic race against the opponents");
    lv.sceneName = r.RequireString("sceneName");
    auto track = cat.tracks.find(lv.sceneName);
    if (track == cat.tracks.end()) r.Fail("sceneName", "no track with scene name \"" + lv.sceneName + "\" in tracks.json");
    r.Read("laps", lv.laps, 1, kMaxLaps);
    // An unknown track has already thrown, so the iterator is valid here. On an open route laps
    // may only be 1; a value of 3 needs a loop.
    r.Check(lv.laps == 1 || track->second.first->m_track.isLoop, "laps", "an open route is raced once");
    r.Read("countDownTimer", lv.countDownTimer, 0, kMaxCountDown);
    r.Read("modeMaxMoney", lv.modeMaxMoney, 0, kMaxMoney);
    r.Read("modDriftParaCarpan", lv.modDriftParaCarpan, 0, kMaxFactor);

    // All three cups must be present, even one that is not offered.
    for (const char* key : {"goldCup", "silverCup", "bronzeCup"}) r.Require(key);
    ContentReader gold = r.Object("goldCup"), silver = r.Object("silverCup"), bronze = r.Object("bronzeCup");
    lv.goldCup = ReadCup(gold);
    lv.silverCup = ReadCup(silver);
    lv.bronzeCup = ReadCup(bronze);
    // The result gives the best cup whose rank is reached, so each offered cup needs a better
    // rank than the next one; without bronze no finish would win anything.
    r.Check(lv.bronzeCup.score > 0, "bronzeCup.score", "the bronze cup must be offered (a rank of 1 or more)");
    const std::pair<const char*, float> cups[] = {{"goldCup.score", lv.goldCup.score},
                                                  {"silverCup.score", lv.silverCup.score},
                                                  {"bronzeCup.score", lv.bronzeCup.score}};
    // Starting at 0 lets the first offered cup pass with any rank. Gold 1, silver 0, bronze 3 is
    // accepted: silver is skipped and bronze is compared with gold. Gold 2, silver 2, bronze 3
    // fails at silver, because equal ranks are refused too.
    float last = 0;
    for (auto [key, rank] : cups) {
        if (rank == 0) continue;
        r.Check(rank > last, key, "ranks must rise from gold to bronze (gold " + std::to_string(int(lv.goldCup.score)) +
                                      ", silver " + std::to_string(int(lv.silverCup.score)) + ", bronze " +
                                      std::to_string(int(lv.bronzeCup.score)) + ")");
        last = rank;
    }
    r.Finish();
}

// The highest technical level any garage car of the season reaches with every upgrade.
int TopLevel(const std::vector<const Vehicle*>& cars) {
    int top = 0;
    // The car's own level counts beside its upgrade limit, so the higher of the two decides: cars
    // with 2 and 5, and with 6 and 4, give 6.
    for (const Vehicle* v : cars) top = std::max({top, v->level, v->maxUpgradeLevel});
    return top;
}

std::unique_ptr<CareerSeasonObj> ReadSeason(ContentReader& r, const ContentCatalogues& cat,
                                            std::map<std::string, std::string>& eventIds) {
    auto obj = std::make_unique<CareerSeasonObj>();
    obj->season = std::make_unique<Season>();
    Season& s = *obj->season;
    s.id = r.RequireId("id");
    r.Require("vehicleClass");
    r.ReadEnum("vehicleClass", s.vehicleClass, kVehicleClasses);

    r.Require("vehicles");
    r.Read("vehicles", s.vehicles);
    r.Check(!s.vehicles.empty(), "vehicles", "the season's garage needs at least one car");
    std::vector<const Vehicle*> cars;
    // Local to this season, unlike eventIds: the same car may serve several seasons but is listed
    // once in each.
    std::map<std::string, std::string> listed;
    for (size_t i = 0; i < s.vehicles.size(); ++i) {
        // The key carries the index, so an error in the third car names vehicles[2].
        const std::string key = "vehicles[" + std::to_string(i) + "]";
        auto it = cat.vehicles.find(s.vehicles[i]);
        if (it == cat.vehicles.end()) r.Fail(key, "no vehicle with id \"" + s.vehicles[i] + "\" in vehicles.json");
        Unique(listed, r, key, s.vehicles[i]);
        const Vehicle& v = it->second->vehicle();
        r.Check(v.vehicleClass == s.vehicleClass, key,
                s.vehicles[i] + " is a " + ClassName(v.vehicleClass) + " car, the season races " + ClassName(s.vehicleClass));
        cars.push_back(&v);
    }
    // Needed before the events are read: it caps their vehicleLevel, so no event can ask for a
    // level that no car in this garage reaches.
    const int topLevel = TopLevel(cars);

    r.Read("menuAtlas", s.menuAtlas);
    r.Read("menuSpriteName", s.menuSpriteName);
    r.Read("mAtlas", obj->mAtlas);
    r.Read("mSpriteName", obj->mSpriteName);

    r.Require("events");
    for (ContentReader& e : r.Objects("events")) {
        CareerEvent event;
        event.id = e.RequireId("id");
        // The player's ranks are recorded by event id alone, so ids are unique across seasons.
        Unique(eventIds, e, "id", event.id);
        event.seasonId = s.id;
        e.Read("vehicleLevel", event.vehicleLevel, 0, topLevel);
        ContentReader values = e.Object("levelValues");
        // The event creates its levelValues with itself, so they are filled in place; moving the
        // event into the season afterwards keeps the same shared object.
        ReadLevelValues(values, *event.levelValues, cat);
        e.Finish();
        s.careerEvents.push_back(std::move(event));
    }
    // The counts are checked after the entries, so a fault inside an event is reported before a
    // wrong number of events.
    r.Check(!s.careerEvents.empty(), "events", "a season needs at least one event");
    r.Check(s.careerEvents.size() <= kMaxEvents, "events", "at most " + std::to_string(kMaxEvents) + " events a season");
    r.Finish();
    return obj;
}

}  // namespace

std::unique_ptr<CareerDB> CareerContent::Read(const nlohmann::json& doc, const ContentCatalogues& cat) {
    ContentReader root(kFile, doc);
    auto db = std::make_unique<CareerDB>();
    root.Require("seasons");
    std::map<std::string, std::string> seasonIds, eventIds;
    for (ContentReader& r : root.Objects("seasons")) {
        auto obj = ReadSeason(r, cat, eventIds);
        // Comes after ReadSeason, so a season with a repeated id is reported as a duplicate only
        // if its own content is valid.
        Unique(seasonIds, r, "id", obj->season->id);
        db->allSeasons.careerSeasons.push_back(std::move(obj));
    }
    root.Check(db->allSeasons.careerSeasons.size() <= kMaxSeasons, "seasons",
               "at most " + std::to_string(kMaxSeasons) + " seasons");
    root.Finish();
    return db;
}
