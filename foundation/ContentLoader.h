#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/AllSettings.h"
#include "foundation/ContentError.h"

/// The names of the 32 object layers, by layer number ("" for an unnamed layer).
using LayerNames = std::array<std::string, 32>;

/// The parsed catalogue files of a content dir (read once, built into records as often as needed).
struct ContentFiles {
    nlohmann::json settings, vehicles, tracks, modes, career, licenses;
    nlohmann::json licenseDemos;  // null when the content has no demonstration runs
    nlohmann::json achievements, dailyRewards;  // null when the content has none
};

/// Loads the designer data under content/ into typed records. Any bad value (wrong type,
/// out of range, unknown field, empty catalogue entry, duplicate id, reference to a missing
/// vehicle or track) throws a ContentError "file: field: reason"; the game refuses to start.
class ContentLoader {
public:
    /// Reads settings.json, vehicles.json, tracks.json and modes.json of contentDir. The
    /// databases are not indexed yet (GameSettings::AssetsInit does that once per process);
    /// career, licence, achievement and daily-reward databases are present (the last two empty
    /// when their optional files are missing).
    static AllSettings LoadAll(const std::string& contentDir);
    /// Reads and parses the four catalogue files without building records.
    static ContentFiles ReadFiles(const std::string& contentDir);
    /// Builds the records of parsed catalogue files (same checks as LoadAll).
    static AllSettings Build(const ContentFiles& files);
    /// Reads layers.json: layer number -> name; the engine's built-in names and every layer
    /// name the game looks up must be there.
    static LayerNames LoadLayerNames(const std::string& contentDir);
    /// Gives the engine's layer table these names.
    static void ApplyLayerNames(const LayerNames& names);
    /// The layer names the game looks up by name.
    static const std::vector<std::string_view>& GameLayerNames();
};
