/*
 * Builds the achievement catalogue from a parsed JSON document, checking values as it goes and
 * reporting a bad one through the reader with its field. Each achievement is read completely,
 * conditions included, before it is moved into the result. Conditions that name a season are
 * resolved against the career catalogue, which therefore has to be loaded first.
 */
#include "foundation/AchievementContent.h"

#include <map>
#include <string>

#include "foundation/CareerDB.h"
#include "foundation/CareerSeasonObj.h"
#include "foundation/Season.h"
#include "foundation/ContentReader.h"

namespace {
constexpr float kMaxThreshold = 1'000'000'000;  // drift points, metres or counts
constexpr float kMaxDuration = 3600;            // s

// The catalogue is not indexed yet at load: look through its assets.
const Season* FindSeason(const CareerDB& career, const std::string& id) {
    // A linear search that skips empty slots. The returned pointer is still owned by the career
    // catalogue, so that catalogue must outlive the achievements that refer to it.
    for (const auto& obj : career.allSeasons.careerSeasons)
        if (obj && obj->season && obj->season->id == id) return obj->season.get();
    return nullptr;
}

// Reads one condition; only param is required, and the other fields keep the defaults of
// AchieveCondition when the document leaves them out.
AchieveCondition ReadCondition(ContentReader& r, const CareerDB& career) {
    AchieveCondition c;
    r.Require("param");
    // The names stand in the declaration order of the enum; a change to one list needs the same
    // change in the other.
    r.ReadEnum("param", c.param, {"UnlockAllLicenses", "AllCoursesGold", "CompleteEvent", "RuntimeDrift",
                                  "UnlockAllCars", "CompleteAllEvents", "TotalDrift", "TotalDistance"});
    r.Read("score", c.score, 0, kMaxThreshold);
    r.Read("boolCond", c.boolCond);
    r.ReadEnum("comparing", c.comparing, {"Esit", "Kucuk", "KucukEsit", "Buyuk", "BuyukEsit", "Boolean"});
    r.ReadEnum("checkTime", c.checkTime, {"Runtime", "GameOver", "Custom"});
    r.ReadEnum("scoreType", c.scoreType, {"CurrentGame", "AllGames", "AllProject"});
    std::string season;
    r.Read("season", season);
    if (!season.empty()) {
        c.season = FindSeason(career, season);
        r.Check(c.season != nullptr, "season", "no season with id \"" + season + "\" in career.json");
    }
    // Other kinds of condition may leave the season out, but CompleteEvent has nothing to refer to
    // without one.
    r.Check(c.param != Parameter::CompleteEvent || c.season, "season", "an event condition names its season");
    r.Read("duration", c.duration, 0, kMaxDuration);
    r.Finish();
    return c;
}
}  // namespace

std::unique_ptr<AchievementsDB> AchievementContent::Read(const nlohmann::json& doc, const CareerDB& career) {
    auto db = std::make_unique<AchievementsDB>();
    // A missing document is not an error and yields an empty catalogue, never a null pointer.
    if (doc.is_null()) return db;
    ContentReader root(kFile, doc);
    root.Require("achievements");
    // Maps each id to the place where it was first used, so the message about a duplicate can
    // point at both.
    std::map<std::string, std::string> seen;
    for (ContentReader& r : root.Objects("achievements")) {
        Achievement a;
        a.title = r.RequireString("title");
        a.androidId = r.RequireString("androidId");
        r.Read("iosId", a.iosId);
        r.Read("gsId", a.gsId, 0, 1'000'000'000);
        r.ReadEnum("socialPlatform", a.socialPlatform, {"Android", "iOS", "Both"});
        r.Read("description", a.description);
        r.Read("unachievedDescription", a.unachievedDescription);
        std::string mode;
        r.Read("mode", mode);
        if (!mode.empty()) {
            auto cls = ModeClassFromName(mode);
            r.Check(cls.has_value() && *cls != ModeClass::None, "mode", "unknown mode class \"" + mode + "\"");
            // The dereference relies on the check above throwing when the name is unknown. An
            // absent mode skips this block and stays None.
            a.mode = *cls;
        }
        r.Read("allCond", a.allCond);
        r.Read("atlas", a.atlas);
        r.Read("spritename", a.spritename);
        // The game's key; the platform id unless the designer gives another.
        a.achievementId = a.androidId;
        r.Read("achievementId", a.achievementId);
        // Checked after the override, since an explicit empty achievementId would replace the
        // platform id.
        r.Check(!a.achievementId.empty(), "achievementId", "must not be empty");
        auto [it, fresh] = seen.emplace(a.achievementId, r.FieldPath("achievementId"));
        if (!fresh) r.Fail("achievementId", "duplicate id \"" + a.achievementId + "\" (first at " + it->second + ")");
        r.Require("conditions");
        for (ContentReader& c : r.Objects("conditions")) a.conditions.push_back(ReadCondition(c, career));
        r.Check(!a.conditions.empty(), "conditions", "an achievement needs at least one condition");
        r.Finish();
        db->achievements.push_back(std::move(a));
    }
    root.Finish();
    return db;
}
