#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/AllSettings.h"
#include "foundation/ContentLoader.h"
#include "scenes/AudioDefinition.h"
#include "scenes/CarDefinition.h"
#include "scenes/EngineSoundDefinition.h"
#include "scenes/LicenseSceneDefinition.h"
#include "scenes/TrackDefinition.h"

/// Everything the game reads from its content dir, loaded once: the layer names, the parsed
/// catalogues and their records (indexed), and the track and car definitions. Installing it
/// applies the layer names and registers the opening and menu scenes, one scene per track and
/// per licence, and the car templates. Any bad file throws a ContentError "file: field: reason".
class GameContent {
public:
    std::string dir;
    LayerNames layerNames;
    ContentFiles files;
    /// The catalogues' records, indexed (vehicles by id, tracks by scene name).
    AllSettings settings;
    /// In the order of tracks.json and vehicles.json.
    std::vector<std::shared_ptr<const TrackDefinition>> tracks;
    std::vector<std::shared_ptr<const CarDefinition>> cars;
    /// The car sounds of engines.json (engine layers per car class).
    std::shared_ptr<const EngineSoundDefinition> engineSounds;
    /// The audio manager's music and event sounds of audio.json.
    std::shared_ptr<const AudioDefinition> audio;
    /// One per licence of licenses.json, in its order (licenses/<sceneName>.json).
    std::vector<std::shared_ptr<const LicenseSceneDefinition>> licenseScenes;

    /// Reads and checks every content file of dir.
    static std::shared_ptr<GameContent> Load(const std::string& dir);
    /// Loads dir (reusing the installed content when it came from the same dir) and installs it.
    static GameContent& Install(const std::string& dir);
    /// The installed content, or null before the first Install.
    static GameContent* Current();
    /// The content dir of the game: $RALLY_CONTENT_DIR, else the one it was built with.
    static std::string DefaultDir();

    /// A fresh settings record built from the parsed catalogues (no file is read again).
    AllSettings NewSettings() const;
    /// The names of the registered track scenes, in catalogue order.
    std::vector<std::string> TrackNames() const;
    /// The names of the registered licence scenes, in catalogue order.
    std::vector<std::string> LicenseSceneNames() const;

    /// Puts the game's mutable statics back to their start-up values: the event hub, the
    /// input flags, the tyre marks and the manager's shared state (between tests and runs).
    static void ResetState();
};
