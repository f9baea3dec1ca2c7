/*
 * Loads the content folder into one GameContent and makes it the game's current content. Load
 * reads the catalogues first, then the track, car and licence files they name, and checks each
 * file against its catalogue entry before keeping it. Install holds the result in a single shared
 * pointer, reuses it for the same folder, and then applies the layer names and registers scenes
 * and car templates. Current reads that same pointer, and ResetState resets game statics without
 * touching it.
 */
#include "scenes/GameContent.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/input/Input.h"
#include "foundation/ContentError.h"
#include "foundation/ContentReader.h"
#include "foundation/Delegates.h"
#include "foundation/GameSettings.h"
#include "foundation/Layers.h"
#include "foundation/ModeCore.h"
#include "foundation/ModeDB.h"
#include "foundation/TrackObj.h"
#include "frontend/MesajButon.h"
#include "race/GameManager.h"
#include "scenes/BootScenes.h"
#include "scenes/CarTemplateBuilder.h"
#include "scenes/LicenseSceneBuilder.h"
#include "scenes/TrackSceneBuilder.h"
#include "vehicles/controls/InputManager.h"

namespace {
// Returned by reference so that Install can replace the pointer. The static is created on the
// first call, which avoids depending on the initialisation order of other globals.
std::shared_ptr<GameContent>& Installed() {
    static std::shared_ptr<GameContent> content;
    return content;
}

// The error is filed under the name relative to the content folder, while its text gives the full
// path that was tried. Binary mode keeps the bytes as they are on disk.
std::string ReadText(const std::string& dir, const std::string& file) {
    std::string path = dir + "/" + file;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ContentError(file, "", "cannot open " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

// The content is built in a local pointer, so a throw at any step discards the half-filled object
// and leaves the installed one as it was.
std::shared_ptr<GameContent> GameContent::Load(const std::string& dir) {
    auto c = std::make_shared<GameContent>();
    c->dir = dir;
    c->layerNames = ContentLoader::LoadLayerNames(dir);
    c->files = ContentLoader::ReadFiles(dir);
    c->settings = ContentLoader::Build(c->files);

    // Track and car files are named after catalogue ids, which the loader allows only in a safe
    // character set: an id never leaves the tracks/ and cars/ folders.
    for (const auto& obj : c->settings.assets.trackDB->allTracks.tracks) {
        const Track& t = obj->m_track;
        const std::string file = "tracks/" + t.sceneName + ".json";
        auto def = std::make_shared<TrackDefinition>(TrackDefinition::Parse(ReadText(dir, file), file));
        if (def->sceneName != t.sceneName)
            throw ContentError(file, "sceneName", "must be '" + t.sceneName + "' as in tracks.json");
        if (def->closed != t.isLoop) throw ContentError(file, "closed", "must match isLoop of tracks.json");
        // An empty name is refused even if the layer list has a blank entry that would match it.
        // The index goes into the message, as in wetPatches[2].reflectLayers.
        for (size_t i = 0; i < def->wetPatches.size(); ++i)
            for (const std::string& name : def->wetPatches[i].reflectLayers)
                if (std::find(c->layerNames.begin(), c->layerNames.end(), name) == c->layerNames.end() || name.empty())
                    throw ContentError(file, "wetPatches[" + std::to_string(i) + "].reflectLayers",
                                       "has no layer named \"" + name + "\" in layers.json");
        c->tracks.push_back(std::move(def));
    }
    const VehicleDB& vehicles = *c->settings.assets.vehicleDB;
    for (const auto& obj : vehicles.vehicles.userVehicles) {
        const std::string& id = obj->vehicle().vehicleId;
        const std::string file = "cars/" + id + ".json";
        auto def = std::make_shared<CarDefinition>(CarDefinition::Parse(ReadText(dir, file), file));
        if (def->vehicleId != id) throw ContentError(file, "vehicleId", "must be '" + id + "' as in vehicles.json");
        // One definition is kept for each user vehicle, in catalogue order, so cars[i] belongs to
        // userVehicles[i]. GarageSceneBuilder pairs the two lists by index and depends on this.
        c->cars.push_back(std::move(def));
    }
    c->engineSounds = std::make_shared<EngineSoundDefinition>(EngineSoundDefinition::Parse(ReadText(dir, "engines.json"), "engines.json"));
    c->audio = std::make_shared<AudioDefinition>(AudioDefinition::Parse(ReadText(dir, "audio.json"), "audio.json"));
    // Licence scenes: one per licence, its courses laid out in the licence's order and kinds.
    for (const auto& obj : c->settings.assets.licenseDB->licenseObjs) {
        const License& l = obj->license;
        const std::string file = "licenses/" + l.sceneName + ".json";
        auto def = std::make_shared<LicenseSceneDefinition>(LicenseSceneDefinition::Parse(ReadText(dir, file), file));
        if (def->road.sceneName != l.sceneName)
            throw ContentError(file, "sceneName", "must be '" + l.sceneName + "' as in licenses.json");
        // The counts must agree before the loop below, which uses the licence's index to reach
        // into def->courses.
        if (def->courses.size() != l.courses.size())
            throw ContentError(file, "courses", "licence '" + l.id + "' has " + std::to_string(l.courses.size()) +
                                                    " courses in licenses.json, the scene lays out " +
                                                    std::to_string(def->courses.size()));
        for (size_t i = 0; i < l.courses.size(); ++i)
            if (def->courses[i].missionType != l.courses[i].missionType)
                throw ContentError(file, "courses[" + std::to_string(i) + "].missionType",
                                   "must be the missionType of course " + std::to_string(i) + " of licence '" + l.id +
                                       "' in licenses.json");
        c->licenseScenes.push_back(std::move(def));
    }
    // OpponentMesh gives null for an unknown name, so a misspelt ghost mesh stops the load here
    // and not when a ghost is built.
    for (size_t i = 0; i < vehicles.ghostMeshes.size(); ++i)
        if (!CarTemplateBuilder::OpponentMesh(vehicles.ghostMeshes[i]))
            throw ContentError("vehicles.json", "ghostMeshes[" + std::to_string(i) + "]",
                               "no generated opponent mesh of that name");

    // The list is needed for the call to Init; it is not used afterwards and ends with this
    // function.
    std::vector<std::string> leaderboards;
    c->settings.assets.Init(leaderboards);
    c->settings.assets.vehicleDB->prepared = true;
    // An arena race moves its checkpoint between the track's positions: a track the Arena mode
    // lists (linked to its record by Init) cannot do without them.
    for (const ModeCore* core : c->settings.assets.modeDB->modes) {
        // Empty mode slots and modes of another class have nothing to check, and a track entry
        // without a linked record is passed over below.
        if (!core || core->modeType != ModeClass::Arena) continue;
        for (const ModeTrackInfo& info : core->trackInfos) {
            if (!info.trackObj) continue;
            const std::string& scene = info.trackObj->m_track.sceneName;
            for (const auto& def : c->tracks)
                if (def->sceneName == scene && def->arenaCheckpoints.empty())
                    throw ContentError("tracks/" + scene + ".json", "arenaCheckpoints",
                                       "an Arena track needs at least one checkpoint position");
        }
    }
    return c;
}

GameContent& GameContent::Install(const std::string& dir) {
    std::shared_ptr<GameContent>& content = Installed();
    // Folders are compared as text, so "content" and "./content" count as different and cause a
    // reload. If Load throws, the assignment does not happen and the earlier content stays
    // installed.
    if (!content || content->dir != dir) content = Load(dir);
    // From here on the steps run on each call, also when the content was reused, so a repeated
    // Install registers everything again.
    ContentLoader::ApplyLayerNames(content->layerNames);
    Layers::Init();
    BootScenes::Register(content);
    TrackSceneBuilder::Register(content->tracks);
    LicenseSceneBuilder::Register(content->licenseScenes);
    CarTemplateBuilder::Register(*content);
    return *content;
}

// The pointer is borrowed: an Install of another folder can destroy the object behind it, so it
// should not be kept across one.
GameContent* GameContent::Current() { return Installed().get(); }

std::string GameContent::DefaultDir() {
    // The variable wins whenever it is set, even to an empty string. The fallback below is a
    // build-time macro of the same name.
    if (const char* env = std::getenv("RALLY_CONTENT_DIR")) return env;
    return RALLY_CONTENT_DIR;
}

// Gives the plain result of Build: the Init call and the prepared flag that Load adds to its own
// settings are not applied here.
AllSettings GameContent::NewSettings() const { return ContentLoader::Build(files); }

std::vector<std::string> GameContent::TrackNames() const {
    std::vector<std::string> names;
    for (const auto& t : tracks) names.push_back(t->sceneName);
    return names;
}

std::vector<std::string> GameContent::LicenseSceneNames() const {
    std::vector<std::string> names;
    for (const auto& l : licenseScenes) names.push_back(l->road.sceneName);
    return names;
}

// The installed content and the registered scenes stay in place, so a new run can start without
// another Install.
void GameContent::ResetState() {
    Delegates::ClearAll();
    Input::Reset();
    InputManager::ResetForTests();
    GameManager::OyunlarimizCekildi = false;
    GameManager::OyunlarimizListesi.clear();
    GameManager::OyunlarimizGosterimSayisi = 0;
    GameManager::OyunlarimizInterval = GameManager::kOyunlarimizIntervalDefault;
    GameManager::OyunlarimizMaxGosterim = GameManager::kOyunlarimizMaxGosterimDefault;
    MesajButon::sunucuyaBakalimMi = true;
    GameManager::selectedMenuSeason = nullptr;
    GameManager::optionsListenersAttached = false;
    GameManager::socialListenersAttached = false;
    GameSettings::AssetsInited = false;
}
