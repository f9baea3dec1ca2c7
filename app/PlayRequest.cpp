#include "app/PlayRequest.h"

#include "foundation/ModeCore.h"
#include "foundation/ModeDB.h"
#include "foundation/TrackObj.h"
#include "foundation/VehicleDB.h"
#include "race/GameManager.h"

namespace {
const char* const kModes[] = {"training", "arena", "career", "licence"};

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
    return out;
}
}  // namespace

PlayRequest PlayRequest::Parse(const std::string& play, const std::string& vehicle) {
    PlayRequest r;
    const size_t colon = play.find(':');
    r.mode = play.substr(0, colon);
    r.what = colon == std::string::npos ? std::string() : play.substr(colon + 1);
    r.vehicleId = vehicle;
    return r;
}

const ModeCore* PlayRequest::TrainingCore(const GameManager& gm) {
    if (!gm.modeDB()) return nullptr;
    for (const ModeCore* core : gm.modeDB()->modes)
        if (core && core->modeType == ModeClass::Training) return core;
    return nullptr;
}

std::vector<std::string> PlayRequest::TrainingChoices(const GameManager& gm) {
    std::vector<std::string> out;
    if (const ModeCore* core = TrainingCore(gm))
        for (const ModeTrackInfo& info : core->trackInfos)
            if (info.trackObj && gm.FindTrackByName(info.trackObj->m_track.sceneName))
                out.push_back("training:" + info.trackObj->m_track.sceneName);
    return out;
}

std::string PlayRequest::Check(const GameManager& gm) const {
    bool known = false;
    for (const char* m : kModes) known = known || mode == m;
    if (!known)
        return "--play: no mode '" + mode + "'; valid modes: training, arena, career, licence (playable now: " +
               Join(TrainingChoices(gm)) + ")";
    if (mode == "licence" && !vehicleId.empty())
        return "--vehicle: a licence course drives the course's own car";
    if (mode != "training")
        return "--play: " + mode + " races are not playable yet; playable now: " + Join(TrainingChoices(gm));
    const std::vector<std::string> choices = TrainingChoices(gm);
    bool listed = false;
    for (const auto& c : choices) listed = listed || c == "training:" + what;
    if (!listed) return "--play: training has no track '" + what + "'; valid: " + Join(choices);
    if (!vehicleId.empty()) {
        const VehicleDB* db = gm.vehicleDB();
        if (!db || !db->vehiclesById.count(vehicleId)) {
            std::vector<std::string> ids;
            if (db)
                for (const Vehicle* v : db->vehicleList) ids.push_back(v->vehicleId);
            return "--vehicle: no vehicle '" + vehicleId + "'; valid: " + Join(ids);
        }
    }
    return {};
}

void PlayRequest::Start(GameManager& gm) const {
    // The mode tile: a fresh mode object of the mode's class, no menu season.
    gm.Reset();
    gm.CreateMode(TrainingCore(gm));
    GameManager::selectedMenuSeason = nullptr;
    // The track tile, then the garage's go: the run's car, and the track loads behind the overlay.
    gm.CreateNewRegularGame(*gm.FindTrackByName(what));
    gm.runVehicleId = vehicleId;
    gm.LoadGame(0.6f, true);
}
