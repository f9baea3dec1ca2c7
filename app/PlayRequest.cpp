/*
 * Turns a "MODE:WHAT" text into a loaded race. Parse splits the text, Check compares the parts
 * with the manager's catalogues and answers with a refusal text, and Start drives the manager
 * through mode, target and load. Check and Start share their lookups, and Start uses the results
 * without testing them again, so it relies on an empty Check against the same manager. The choice
 * lists are built in the spelling that Parse reads, so an entry of a refusal can be given back as
 * a request.
 */
#include "app/PlayRequest.h"

#include <algorithm>

#include "foundation/CareerDB.h"
#include "foundation/License.h"
#include "foundation/LicenseDB.h"
#include "foundation/ModeCore.h"
#include "foundation/ModeDB.h"
#include "foundation/Season.h"
#include "foundation/TrackObj.h"
#include "foundation/VehicleDB.h"
#include "race/GameManager.h"

namespace {
// Check accepts these names, then picks the branch and lists the valid modes with its own copies
// of them, so a new mode has to be added in both places.
const char* const kModes[] = {"training", "arena", "career", "licence"};
// The index is the numeric value of VehicleClass: ClassName reads the table by it and FindCourse
// casts it back, so the order must follow the enum.
const char* const kClasses[] = {"Rally2WD", "GroupB", "Crossover", "Rally4WD"};

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}

// "A/B" split at the first slash; B is empty without one.
std::pair<std::string, std::string> SplitPair(const std::string& what) {
    // Only the first slash splits: "a/b/c" gives "a" and "b/c".
    const size_t slash = what.find('/');
    if (slash == std::string::npos) return {what, ""};
    return {what.substr(0, slash), what.substr(slash + 1)};
}

// A course number as the licence lists it: 1-based digits only, or 0.
size_t CourseNumber(const std::string& text) {
    // Four digits at most keep std::stoi within range, and the digit test keeps it from throwing.
    // "007" gives 7; "0" gives 0, which the caller refuses just like bad text.
    if (text.empty() || text.size() > 4 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return static_cast<size_t>(std::stoi(text));
}

std::string ClassName(VehicleClass c) { return kClasses[static_cast<int>(c)]; }
}  // namespace

PlayRequest PlayRequest::Parse(const std::string& play, const std::string& vehicle) {
    PlayRequest r;
    const size_t colon = play.find(':');
    // Without a colon the position is npos, so the whole text becomes the mode and the target
    // stays empty. Later colons stay part of the target.
    r.mode = play.substr(0, colon);
    r.what = colon == std::string::npos ? std::string() : play.substr(colon + 1);
    r.vehicleId = vehicle;
    return r;
}

const ModeCore* PlayRequest::Core(const GameManager& gm, ModeClass modeClass) {
    if (!gm.modeDB()) return nullptr;
    // The first mode of the class wins, and null entries of the catalogue are skipped.
    for (const ModeCore* core : gm.modeDB()->modes)
        if (core && core->modeType == modeClass) return core;
    return nullptr;
}

std::vector<std::string> PlayRequest::TrackChoices(const GameManager& gm, ModeClass modeClass) {
    std::vector<std::string> out;
    const std::string prefix = modeClass == ModeClass::Arena ? "arena:" : "training:";
    // A track is listed only when the manager also finds it by its scene name, because Start
    // dereferences that same lookup.
    if (const ModeCore* core = Core(gm, modeClass))
        for (const ModeTrackInfo& info : core->trackInfos)
            if (info.trackObj && gm.FindTrackByName(info.trackObj->m_track.sceneName))
                out.push_back(prefix + info.trackObj->m_track.sceneName);
    return out;
}

std::vector<std::string> PlayRequest::CareerChoices(const GameManager& gm) {
    std::vector<std::string> out;
    if (gm.careerDB())
        for (const Season* s : gm.careerDB()->Seasons)
            if (s)
                for (const CareerEvent& e : s->careerEvents) out.push_back("career:" + s->id + "/" + e.id);
    return out;
}

std::vector<std::string> PlayRequest::LicenceChoices(const GameManager& gm) {
    std::vector<std::string> out;
    // Courses are numbered from 1 here, the form that FindCourse turns back into an index. A class
    // without a licence adds no entries.
    if (gm.licenseDB())
        for (const auto& [cls, license] : gm.licenseDB()->licensesByClass)
            for (size_t i = 0; license && i < license->courses.size(); ++i)
                out.push_back("licence:" + ClassName(cls) + "/" + std::to_string(i + 1));
    return out;
}

// Null comes back alike for a missing catalogue, season or event, so CheckCareer looks up the
// season by itself to say which part was wrong.
CareerEvent* PlayRequest::FindEvent(const GameManager& gm) const {
    const auto [seasonId, eventId] = SplitPair(what);
    Season* season = gm.careerDB() ? gm.careerDB()->FindSeason(seasonId) : nullptr;
    return season ? season->FindEvent(eventId) : nullptr;
}

// The two outputs can differ: a known class with a bad course number leaves the licence set and
// the course null. CheckLicence uses that to choose its wording.
bool PlayRequest::FindCourse(const GameManager& gm, License*& license, LicenseCourse*& course) const {
    license = nullptr;
    course = nullptr;
    const auto [className, number] = SplitPair(what);
    // The bound is the length of kClasses. A class name that matches no entry leaves the licence
    // null.
    for (int c = 0; c < 4; ++c)
        if (className == kClasses[c] && gm.licenseDB()) license = gm.licenseDB()->FindLicense(static_cast<VehicleClass>(c));
    const size_t n = CourseNumber(number);
    // Bad text arrives as 0 and fails the lower bound. With five courses, "3" gives courses[2] and
    // "6" is refused.
    if (license && n >= 1 && n <= license->courses.size()) course = &license->courses[n - 1];
    return course != nullptr;
}

std::string PlayRequest::CareerVehicle(const GameManager& gm, const Season& season) const {
    if (!vehicleId.empty()) return vehicleId;
    const auto listed = [&season](const std::string& id) {
        return std::find(season.vehicles.begin(), season.vehicles.end(), id) != season.vehicles.end();
    };
    // The player's own car goes first, so a career race changes cars only when the season does not
    // allow the current one.
    const std::string& current = gm.vehicleInventory.currentVehicleId;
    if (listed(current)) return current;
    if (gm.vehicleDB())
        for (const Vehicle* v : gm.vehicleDB()->vehicleList)
            if (v && listed(v->vehicleId)) return v->vehicleId;
    // Reached when neither the current vehicle nor a vehicle of the catalogue is in the season's
    // garage.
    return {};
}

std::string PlayRequest::CheckVehicle(const GameManager& gm) const {
    // No vehicle asked for is a valid request; the choice is then left to the start of the race.
    if (vehicleId.empty()) return {};
    const VehicleDB* db = gm.vehicleDB();
    if (db && db->vehiclesById.count(vehicleId)) return {};
    std::vector<std::string> ids;
    if (db)
        for (const Vehicle* v : db->vehicleList) ids.push_back(v->vehicleId);
    return "--vehicle: no vehicle '" + vehicleId + "'; valid: " + Join(ids);
}

std::string PlayRequest::CheckTrack(const GameManager& gm, ModeClass modeClass) const {
    const std::vector<std::string> choices = TrackChoices(gm, modeClass);
    // The whole "mode:what" text is compared, so the mode class passed in has to belong to the
    // mode text, as it does in both calls from Check.
    if (std::find(choices.begin(), choices.end(), mode + ":" + what) == choices.end())
        return "--play: " + mode + " has no track '" + what + "'; valid: " + Join(choices);
    return CheckVehicle(gm);
}

// The tests run from the widest part to the narrowest (mode, season, event, vehicle), so the
// refusal names the first part that is wrong and lists the choices at that level.
std::string PlayRequest::CheckCareer(const GameManager& gm) const {
    if (!Core(gm, ModeClass::Career)) return "--play: the content has no career mode";
    const auto [seasonId, eventId] = SplitPair(what);
    const Season* season = gm.careerDB() ? gm.careerDB()->FindSeason(seasonId) : nullptr;
    if (!season) {
        std::vector<std::string> ids;
        if (gm.careerDB())
            for (const Season* s : gm.careerDB()->Seasons)
                if (s) ids.push_back(s->id);
        return "--play: career has no season '" + seasonId + "'; valid seasons: " + Join(ids) +
               " (as career:SEASON/EVENT)";
    }
    if (!FindEvent(gm)) {
        std::vector<std::string> choices;
        for (const CareerEvent& e : season->careerEvents) choices.push_back("career:" + season->id + "/" + e.id);
        return "--play: career season " + season->id + " has no event '" + eventId + "'; valid: " + Join(choices);
    }
    if (const std::string bad = CheckVehicle(gm); !bad.empty()) return bad;
    // The vehicle exists by now but may not belong to this season. An empty id skips the test,
    // since CareerVehicle then picks the car.
    if (!vehicleId.empty() &&
        std::find(season->vehicles.begin(), season->vehicles.end(), vehicleId) == season->vehicles.end())
        return "--vehicle: season " + season->id + " races " + ClassName(season->vehicleClass) + " cars; valid: " +
               Join(season->vehicles);
    return {};
}

std::string PlayRequest::CheckLicence(const GameManager& gm) const {
    // Refused before the course is looked at, because Start clears the run's vehicle for a licence
    // course and the option would have no effect.
    if (!vehicleId.empty()) return "--vehicle: a licence course drives the course's own car";
    if (!Core(gm, ModeClass::LicenseMode)) return "--play: the content has no licence mode";
    License* license = nullptr;
    LicenseCourse* course = nullptr;
    if (FindCourse(gm, license, course)) return {};
    const std::vector<std::string> choices = LicenceChoices(gm);
    if (choices.empty()) return "--play: the content has no licence course";
    // A licence that was found means the class was right and the course number was not; a null
    // licence means the class itself is unknown or has no licence.
    const std::string which = license ? "licence " + license->licenseName + " has no course '" + SplitPair(what).second + "'"
                                      : "no licence for class '" + SplitPair(what).first + "'";
    return "--play: " + which + "; valid: " + Join(choices);
}

std::string PlayRequest::Check(const GameManager& gm) const {
    bool known = false;
    for (const char* m : kModes) known = known || mode == m;
    if (!known) return "--play: no mode '" + mode + "'; valid modes: training, arena, career, licence";
    if (mode == "training") return CheckTrack(gm, ModeClass::Training);
    if (mode == "arena") return CheckTrack(gm, ModeClass::Arena);
    if (mode == "career") return CheckCareer(gm);
    // Only "licence" can reach this point: the table test refused unknown modes and the three
    // others returned above.
    return CheckLicence(gm);
}

// The order matters: the manager is reset, then the mode is created, then the target is set within
// that mode, and loading comes last. The lookups below are used without null tests because Check
// has passed.
void PlayRequest::Start(GameManager& gm) const {
    // The mode tile: a fresh mode object of the mode's class, no menu season.
    gm.Reset();
    GameManager::selectedMenuSeason = nullptr;
    if (mode == "licence") {
        // The licence list's course button loads the licence scene; the scene starts the course.
        License* license = nullptr;
        LicenseCourse* course = nullptr;
        // The result is ignored, as an empty Check means that the same lookup already succeeded.
        FindCourse(gm, license, course);
        gm.CreateMode(Core(gm, ModeClass::LicenseMode));
        // Drops the car of an earlier run, since a licence request carries no vehicle of its own.
        gm.runVehicleId.clear();
        gm.StartLicenseGame(license, course);
        return;
    }
    if (mode == "career") {
        // The event tile, then the garage's go with a car of the season's garage.
        gm.CreateMode(Core(gm, ModeClass::Career));
        CareerEvent& event = *FindEvent(gm);
        gm.CreateCareerGame(event);
        // The current car races as the player's own; another car of the garage for this run only.
        const std::string car = CareerVehicle(gm, *gm.careerDB()->FindSeason(event.seasonId));
        gm.runVehicleId = car == gm.vehicleInventory.currentVehicleId ? std::string() : car;
    } else {
        // The track tile, then the garage's go: the run's car, and the track loads behind the overlay.
        gm.CreateMode(Core(gm, mode == "arena" ? ModeClass::Arena : ModeClass::Training));
        // The dereference holds because CheckTrack accepts just the tracks that this lookup finds.
        gm.CreateNewRegularGame(*gm.FindTrackByName(what));
        gm.runVehicleId = vehicleId;
    }
    // Career and track races share this load; the licence branch has returned after starting its
    // own.
    gm.LoadGame(0.6f, true);
}
