/*
 * Turns the parsed licence document into a LicenseDB, refusing bad content with an error on the
 * offending field instead of repairing it. Read walks the licences, ReadLicense fills one and
 * passes its courses to ReadCourse, which leaves the cup times to ReadCupTimes. Cars and track
 * names are looked up in the catalogues given by the caller, so those must be filled beforehand.
 * Uniqueness across licences is checked in Read, the only place that sees them all.
 */
#include "foundation/LicenseContent.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <string>

#include "foundation/ContentError.h"
#include "foundation/ContentReader.h"
#include "foundation/VehicleObj.h"

namespace {

// ClassName indexes this list with the enum's numeric value, so the names must stay in the order
// of the VehicleClass enumerators.
const std::initializer_list<std::string_view> kVehicleClasses = {"Rally2WD", "GroupB", "Crossover", "Rally4WD"};
const std::initializer_list<std::string_view> kMissionTypes = {"Drive", "Brake", "Apex", "Distance", "Race"};

constexpr size_t kMaxCourses = 20;      // courses of one licence
constexpr float kMaxCourseTime = 3600;  // s, a cup time

// A scene name is a plain identifier: it names a file under licenses/ and a registered scene.
bool IsSceneName(const std::string& s) {
    // An empty string fails at isalpha at the latest, because s[0] is then the terminating null.
    // The casts matter: passing a negative char to these functions is undefined.
    return ContentReader::IsSafeId(s) && std::isalpha(static_cast<unsigned char>(s[0])) &&
           std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Refuses a second entry with the same key; names the first one.
void Unique(std::map<std::string, std::string>& seen, const ContentReader& r, std::string_view key,
            const std::string& value, const char* what) {
    // emplace leaves an existing entry untouched, so on a duplicate it->second is still the path
    // of the first use.
    auto [it, inserted] = seen.emplace(value, r.FieldPath(key));
    if (!inserted) r.Fail(key, std::string("duplicate ") + what + " \"" + value + "\" (first at " + it->second + ")");
}

// The catalogue car of an id, or a content error on the field.
const Vehicle& CarOf(const ContentReader& r, std::string_view key, const std::string& id, const ContentCatalogues& cat) {
    auto it = cat.vehicles.find(id);
    // Relies on Fail not returning; otherwise the next line would dereference the end iterator.
    // The returned reference points into the catalogue, not to a copy.
    if (it == cat.vehicles.end()) r.Fail(key, "no vehicle with id \"" + id + "\" in vehicles.json");
    return it->second->vehicle();
}

std::string ClassName(VehicleClass c) { return std::string(kVehicleClasses.begin()[static_cast<int>(c)]); }

// A timed course: 0 < gold < silver < bronze seconds (bronze is the time to beat).
void ReadCupTimes(ContentReader& r, LicenseCourse& c) {
    // All three are required, so a missing time is reported as missing instead of being compared
    // with its default value.
    for (const char* key : {"goldCupScore", "silverCupScore", "bronzeCupScore"}) r.Require(key);
    r.Read("goldCupScore", c.goldCupScore, 0, kMaxCourseTime);
    r.Read("silverCupScore", c.silverCupScore, 0, kMaxCourseTime);
    r.Read("bronzeCupScore", c.bronzeCupScore, 0, kMaxCourseTime);
    char values[96];
    // Built before the checks because two of the messages below append it.
    std::snprintf(values, sizeof values, " (gold %g, silver %g, bronze %g)", c.goldCupScore, c.silverCupScore,
                  c.bronzeCupScore);
    r.Check(c.goldCupScore > 0, "goldCupScore", "must be greater than 0");
    // Equal times are refused too: gold 40, silver 40, bronze 50 fails here.
    r.Check(c.silverCupScore > c.goldCupScore, "silverCupScore",
            std::string("a course needs 0 < gold < silver < bronze seconds") + values);
    r.Check(c.bronzeCupScore > c.silverCupScore, "bronzeCupScore",
            std::string("a course needs 0 < gold < silver < bronze seconds") + values);
}

LicenseCourse ReadCourse(ContentReader& r, size_t position, const License& l, const ContentCatalogues& cat) {
    LicenseCourse c;
    r.Require("index");
    // The largest index accepted is 19, the last position in a full licence.
    r.Read("index", c.index, 0, static_cast<long long>(kMaxCourses) - 1);
    // The scene's course objects and the player's records pair a course with its position.
    r.Check(c.index == static_cast<int>(position), "index",
            "must be " + std::to_string(position) + ": courses are numbered from 0 in play order");
    // The licence's car is the default, so a course may leave vehicleId out; a course that names
    // another car must still match the licence's class.
    c.vehicleId = l.vehicleId;
    r.Read("vehicleId", c.vehicleId);
    const Vehicle& car = CarOf(r, "vehicleId", c.vehicleId, cat);
    r.Check(car.vehicleClass == l.vehicleClass, "vehicleId",
            "\"" + c.vehicleId + "\" is not a " + ClassName(l.vehicleClass) + " car");
    c.title = r.RequireString("title");
    r.Read("description", c.description);
    ReadCupTimes(r, c);
    r.Require("missionType");
    r.ReadEnum("missionType", c.missionType, kMissionTypes);
    r.Finish();
    return c;
}

std::unique_ptr<LicenseObj> ReadLicense(ContentReader& r, const ContentCatalogues& cat) {
    auto obj = std::make_unique<LicenseObj>();
    License& l = obj->license;
    l.id = r.RequireId("id");
    l.licenseName = r.RequireString("licenseName");
    l.sceneName = r.RequireString("sceneName");
    r.Check(IsSceneName(l.sceneName), "sceneName", "a scene name is a simple identifier (letters, digits, _; at most 64)");
    if (cat.tracks.count(l.sceneName))
        r.Fail("sceneName", "\"" + l.sceneName + "\" is a track of tracks.json; a licence has a scene of its own");
    // Read before the cars, since the licence's car, its prize and every course car are compared
    // with this class.
    r.Require("vehicleClass");
    r.ReadEnum("vehicleClass", l.vehicleClass, kVehicleClasses);
    l.vehicleId = r.RequireId("vehicleId");
    const Vehicle& car = CarOf(r, "vehicleId", l.vehicleId, cat);
    r.Check(car.vehicleClass == l.vehicleClass, "vehicleId",
            "\"" + l.vehicleId + "\" is not a " + ClassName(l.vehicleClass) + " car");

    // Optional: an empty value means no prize car and skips the checks below.
    r.Read("bonusVehicle", l.bonusVehicle);
    if (!l.bonusVehicle.empty()) {
        const Vehicle& bonus = CarOf(r, "bonusVehicle", l.bonusVehicle, cat);
        r.Check(l.bonusVehicle != l.vehicleId, "bonusVehicle", "the licence's own car cannot be its prize");
        // Distance in class order: a Rally2WD licence may award a Rally2WD car (step 0) or a
        // GroupB car (step 1), but a Crossover gives 2 and is refused. A lower class gives a
        // negative step and is refused as well.
        const int step = static_cast<int>(bonus.vehicleClass) - static_cast<int>(l.vehicleClass);
        r.Check(step == 0 || step == 1, "bonusVehicle",
                "\"" + l.bonusVehicle + "\" must be a car of the licence's class or of the next one");
    }
    r.Read("atlas", l.atlas);
    r.Read("spritename", l.spritename);
    r.Read("iconColor", l.iconColor);

    r.Require("courses");
    for (ContentReader& c : r.Objects("courses")) {
        // Tested before the course is added: the 20th finds 19 in the list and passes, the 21st
        // finds 20 and fails.
        c.Check(l.courses.size() < kMaxCourses, "", "a licence has at most " + std::to_string(kMaxCourses) + " courses");
        // The size before the push is the new course's position, which ReadCourse demands as its
        // index.
        l.courses.push_back(ReadCourse(c, l.courses.size(), l, cat));
    }
    // Catches an empty array, for which the loop above never runs.
    r.Check(!l.courses.empty(), "courses", "a licence needs at least one course");
    r.Finish();
    return obj;
}

}  // namespace

std::unique_ptr<LicenseDB> LicenseContent::Read(const nlohmann::json& doc, const ContentCatalogues& cat) {
    ContentReader root(kFile, doc);
    auto db = std::make_unique<LicenseDB>();
    root.Require("licenses");
    // Each maps a value already used to the field path where it first appeared; they live outside
    // the loop so that they span all licences.
    std::map<std::string, std::string> ids, scenes;
    for (ContentReader& r : root.Objects("licenses")) {
        auto obj = ReadLicense(r, cat);
        Unique(ids, r, "id", obj->license.id, "id");
        // One scene holds the courses of one licence.
        Unique(scenes, r, "sceneName", obj->license.sceneName, "scene");
        // Moving leaves obj null, so the uniqueness checks that read its licence have to come
        // first.
        db->licenseObjs.push_back(std::move(obj));
    }
    root.Finish();
    return db;
}
