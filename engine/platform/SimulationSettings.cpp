/*
 * Reads simulation settings from JSON text and lays them over the values the caller already has.
 * Load reads the file and hands its text to Parse, which sends each top-level section to its own
 * reader. The readers share small field helpers that leave a value alone when its key is absent
 * and throw a FieldError with the dotted path when it is wrong. Parse works on a copy and turns
 * exceptions into an error text, so a failed read leaves the caller's settings as they were.
 */
#include "engine/platform/SimulationSettings.h"

#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

// A bad value, with the dotted path of its field.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Runs before the keys of a value are looked at, so a list or number in place of a section is
// reported by its path.
void RequireObject(const json& j, const std::string& path) {
    if (!j.is_object()) throw FieldError(path + ": expected an object");
}

// Turns a misspelled key into an error instead of a setting silently left at its old value:
// \"bannr\" under ads gives \"ads.bannr: unknown key\". A key added to a reader must be added to
// its list here too, or files using it are rejected.
void AllowOnly(const json& j, const std::string& path, std::initializer_list<const char*> keys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) throw FieldError(path + "." + it.key() + ": unknown key");
    }
}

// The overloads do not convert between types: 1 or \"true\" is refused for a bool. An absent key
// leaves out unchanged.
void Read(const json& j, const std::string& path, const char* key, bool& out) {
    if (!j.contains(key)) return;
    if (!j[key].is_boolean()) throw FieldError(path + "." + key + ": expected true or false");
    out = j[key].get<bool>();
}

void Read(const json& j, const std::string& path, const char* key, double& out) {
    if (!j.contains(key)) return;
    // Whole numbers pass as well, so both 2 and 2.5 are accepted for a delay.
    if (!j[key].is_number()) throw FieldError(path + "." + key + ": expected a number");
    out = j[key].get<double>();
}

void ReadNonNegative(const json& j, const std::string& path, const char* key, double& out) {
    Read(j, path, key, out);
    // Tests the resulting value, which has already been written to out. That does no harm to the
    // caller, since Parse drops its copy when this throws.
    if (out < 0) throw FieldError(path + "." + key + ": expected a number of seconds, not negative");
}

void Read(const json& j, const std::string& path, const char* key, std::string& out) {
    if (!j.contains(key)) return;
    if (!j[key].is_string()) throw FieldError(path + "." + key + ": expected a text");
    out = j[key].get<std::string>();
}

void Read(const json& j, const std::string& path, const char* key, int& out) {
    if (!j.contains(key)) return;
    // A number written with a fraction is refused even when it is whole, so 3 passes and 3.0 does
    // not.
    if (!j[key].is_number_integer()) throw FieldError(path + "." + key + ": expected an integer");
    out = j[key].get<int>();
}

// Looks the text up in names, matching case exactly. A value that is no text matches nothing and
// ends in the same error as an unknown name.
template <class E>
void ReadEnum(const json& j, const std::string& path, const char* key, E& out,
              std::initializer_list<std::pair<const char*, E>> names) {
    if (!j.contains(key)) return;
    const std::string field = path + "." + key;
    std::string all;
    for (const auto& [name, value] : names) {
        if (j[key].is_string() && j[key].get<std::string>() == name) {
            out = value;
            return;
        }
        // Collects the names passed over, so by the time the loop runs out the message lists every
        // accepted one, such as \"watch\", \"skip\", \"neverClose\".
        all += std::string(all.empty() ? "" : ", ") + "\"" + name + "\"";
    }
    throw FieldError(field + ": expected one of " + all);
}

// Merges into the map: ids in the file are added or overwritten, and ids already in out but not in
// the file stay.
void ReadFillMap(const json& j, const std::string& path, const char* key, std::map<std::string, bool>& out) {
    if (!j.contains(key)) return;
    const std::string field = path + "." + key;
    RequireObject(j[key], field);
    for (auto it = j[key].begin(); it != j[key].end(); ++it) {
        if (!it->is_boolean()) throw FieldError(field + "." + it.key() + ": expected true or false");
        out[it.key()] = it->get<bool>();
    }
}

// Overlays one ad script field by field, so a file that gives only loadDelay keeps the other
// values. The path grows with the nesting, so a bad delay in the banner script is reported as
// ads.banner.loadDelay.
void ReadScript(const json& j, const std::string& path, const char* key, AdScript& s) {
    if (!j.contains(key)) return;
    const json& o = j[key];
    const std::string p = path + "." + key;
    RequireObject(o, p);
    AllowOnly(o, p, {"fill", "loadDelay", "failMessage", "videoSeconds", "skippableAfter", "closeDelay", "viewer",
                     "rewardType", "rewardAmount"});
    Read(o, p, "fill", s.fill);
    ReadNonNegative(o, p, "loadDelay", s.loadDelay);
    Read(o, p, "failMessage", s.failMessage);
    ReadNonNegative(o, p, "videoSeconds", s.videoSeconds);
    ReadNonNegative(o, p, "skippableAfter", s.skippableAfter);
    ReadNonNegative(o, p, "closeDelay", s.closeDelay);
    ReadEnum(o, p, "viewer", s.viewer,
             {{"watch", ViewerAction::Watch}, {"skip", ViewerAction::Skip}, {"neverClose", ViewerAction::NeverClose}});
    Read(o, p, "rewardType", s.rewardType);
    Read(o, p, "rewardAmount", s.rewardAmount);
}

void ReadAds(const json& o, AdNetworkSettings& s) {
    const std::string p = "ads";
    RequireObject(o, p);
    AllowOnly(o, p, {"startDelay", "startCompletes", "banner", "interstitial", "rewarded", "units"});
    ReadNonNegative(o, p, "startDelay", s.startDelay);
    Read(o, p, "startCompletes", s.startCompletes);
    ReadScript(o, p, "banner", s.banner);
    ReadScript(o, p, "interstitial", s.interstitial);
    ReadScript(o, p, "rewarded", s.rewarded);
    ReadFillMap(o, p, "units", s.unitFill);
}

void ReadVideoAds(const json& o, VideoAdSettings& s) {
    const std::string p = "videoAds";
    RequireObject(o, p);
    AllowOnly(o, p, {"supported", "startDelay", "startCompletes", "showFails", "video", "placements"});
    Read(o, p, "supported", s.supported);
    ReadNonNegative(o, p, "startDelay", s.startDelay);
    Read(o, p, "startCompletes", s.startCompletes);
    Read(o, p, "showFails", s.showFails);
    ReadScript(o, p, "video", s.video);
    ReadFillMap(o, p, "placements", s.placementFill);
}

// Shared by signIn and silentSignIn, so both accept the same names.
const std::initializer_list<std::pair<const char*, SignInOutcome>> kOutcomes = {
    {"succeeds", SignInOutcome::Succeeds}, {"fails", SignInOutcome::Fails}, {"neverAnswers", SignInOutcome::NeverAnswers}};

void ReadGameServices(const json& o, GameServicesSettings& s) {
    const std::string p = "gameServices";
    RequireObject(o, p);
    AllowOnly(o, p, {"signIn", "silentSignIn", "signInDelay", "callDelay", "playerId", "userName", "email", "displayName",
                     "localUserMissing", "reportScoreSucceeds", "reportAchievementSucceeds", "leaderboards",
                     "achievements", "leaderboardScreenSeconds"});
    ReadEnum(o, p, "signIn", s.signIn, kOutcomes);
    // The optional is set only when the key is present. Left unset, it makes silent sign-in follow
    // signIn, which is different from storing a copy of today's signIn value.
    if (o.contains("silentSignIn")) {
        SignInOutcome silent = s.signIn;
        ReadEnum(o, p, "silentSignIn", silent, kOutcomes);
        s.silentSignIn = silent;
    }
    ReadNonNegative(o, p, "signInDelay", s.signInDelay);
    ReadNonNegative(o, p, "callDelay", s.callDelay);
    Read(o, p, "playerId", s.playerId);
    Read(o, p, "userName", s.userName);
    Read(o, p, "email", s.email);
    Read(o, p, "displayName", s.displayName);
    Read(o, p, "localUserMissing", s.localUserMissing);
    Read(o, p, "reportScoreSucceeds", s.reportScoreSucceeds);
    Read(o, p, "reportAchievementSucceeds", s.reportAchievementSucceeds);
    // Read without the non-negative check on purpose of its meaning: a negative value leaves the
    // leaderboard screen open with no closing timer.
    Read(o, p, "leaderboardScreenSeconds", s.leaderboardScreenSeconds);
    // Each value says whether the achievement is completed; false lists it as known but not
    // completed.
    ReadFillMap(o, p, "achievements", s.achievements);
    if (o.contains("leaderboards")) {
        const json& boards = o["leaderboards"];
        RequireObject(boards, p + ".leaderboards");
        for (auto it = boards.begin(); it != boards.end(); ++it) {
            const std::string bp = p + ".leaderboards." + it.key();
            RequireObject(*it, bp);
            AllowOnly(*it, bp, {"score", "rank", "lowerIsBetter", "reply"});
            // Starts from a default board, so an entry replaces an earlier one of the same id
            // whole. A file that gives only rank drops the earlier score, unlike the ad scripts,
            // which keep fields not mentioned. Boards not named in the file stay.
            LeaderboardScript board;
            // Without this key the score stays as the default board has it, which keeps an absent
            // score distinct from a score of 0.
            if (it->contains("score")) {
                if (!(*it)["score"].is_number_integer()) throw FieldError(bp + ".score: expected an integer");
                board.score = (*it)["score"].get<int64_t>();
            }
            Read(*it, bp, "rank", board.rank);
            Read(*it, bp, "lowerIsBetter", board.lowerIsBetter);
            ReadEnum(*it, bp, "reply", board.reply,
                     {{"data", ScoreReply::Data}, {"noData", ScoreReply::NoData}, {"error", ScoreReply::Error},
                      {"neverAnswers", ScoreReply::NeverAnswers}});
            s.leaderboards[it.key()] = board;
        }
    }
}

}  // namespace

bool SimulationSettings::Parse(const std::string& text, const std::string& source, SimulationSettings& out,
                               std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // Syntax errors are caught apart from field errors, so the message tells broken JSON from
        // a wrong setting.
        error = source + ": not valid JSON: " + e.what();
        return false;
    }
    // Starting from out rather than from defaults lets several files be applied in turn, each
    // changing just what it names.
    SimulationSettings s = out;
    try {
        RequireObject(root, "settings");
        AllowOnly(root, "settings", {"ads", "videoAds", "gameServices"});
        if (root.contains("ads")) ReadAds(root["ads"], s.ads);
        if (root.contains("videoAds")) ReadVideoAds(root["videoAds"], s.videoAds);
        if (root.contains("gameServices")) ReadGameServices(root["gameServices"], s.gameServices);
    } catch (const std::exception& e) {
        error = source + ": " + e.what();
        return false;
    }
    // The one place out is written, reached after all sections have been read. A file with a good
    // ads section and a bad gameServices section therefore changes nothing.
    out = std::move(s);
    return true;
}

bool SimulationSettings::Load(const std::filesystem::path& file, SimulationSettings& out, std::string& error) {
    // Opened as binary so the text reaches the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // Passes the file name as the source, so parse and field errors begin with the file they came
    // from.
    return Parse(ss.str(), file.string(), out, error);
}
