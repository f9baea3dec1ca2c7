// The audio manager's sounds of content/audio.json: bad files are refused naming the field, and
// every clip it names is generated, looping where the file loops it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "foundation/ContentError.h"
#include "scenes/AudioDefinition.h"
#include "scenes/CarSoundBuilder.h"

namespace {
using nlohmann::json;

// Parsing with exceptions off turns a missing or malformed file into a discarded value, so the
// failure shows up in the checks that use it.
json Read(const std::string& path) {
    std::ifstream in(path);
    return json::parse(in, nullptr, false);
}
}  // namespace

TEST(AudioContentTest, BadFilesAreRefusedNamingTheField) {
    const json good = Read(std::string(RALLY_CONTENT_DIR) + "/audio.json");
    // The unedited file must pass, or the cases below could be refused for a reason other than
    // their edit.
    ASSERT_NO_THROW(AudioDefinition::Parse(good.dump(), "audio.json"));
    // Each edit breaks one field, and expected is the start of the message it must cause.
    struct Case {
        const char* what;
        std::function<void(json&)> edit;
        std::string expected;
    } cases[] = {
        {"an event missing", [](json& j) { j["sources"].erase("timeAlert"); }, "audio.json: sources.timeAlert: missing field"},
        {"an unknown event", [](json& j) { j["sources"]["horn"] = j["sources"]["go"]; }, "audio.json: sources.horn: unknown field"},
        {"a path for a clip", [](json& j) { j["sources"]["go"]["clip"] = "../go"; }, "audio.json: sources.go.clip: must be a clip name"},
        {"a volume above 1", [](json& j) { j["sources"]["coin"]["volume"] = 1.5; }, "audio.json: sources.coin.volume:"},
        {"no music volume", [](json& j) { j["music"].erase("volume"); }, "audio.json: music.volume:"},
        {"a loop that is no flag", [](json& j) { j["sources"]["counter"]["loop"] = "yes"; }, "audio.json: sources.counter.loop:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy per case, so edits do not add up.
        json j = good;
        c.edit(j);
        try {
            AudioDefinition::Parse(j.dump(), "audio.json");
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            // rfind from position 0 equals 0 only for a prefix, so the wording after it is free to
            // change.
            EXPECT_EQ(std::string(e.what()).rfind(c.expected, 0), 0u) << e.what();
        }
    }
}

TEST(AudioContentTest, EveryClipIsGenerated) {
    const AudioDefinition def = AudioDefinition::Parse(
        Read(std::string(RALLY_CONTENT_DIR) + "/audio.json").dump(), "audio.json");
    const json clips = Read(CarSoundBuilder::SoundsDir() + "/clips.json")["clips"];
    ASSERT_TRUE(clips.is_object()) << "the generated sounds are built";
    for (const std::string& music : {def.menuMusic, def.raceMusic}) {
        // Has to stop the test: operator[] on a const json object requires the key to exist.
        ASSERT_TRUE(clips.contains(music)) << music;
        EXPECT_TRUE(clips[music]["loop"].get<bool>()) << music << " is made to loop";
    }
    // An exact count, so adding or removing an event means changing this number too.
    EXPECT_EQ(def.sources.size(), 22u);
    // Only the clip's presence is checked here; the loop flag is checked for the two music clips
    // above.
    for (const auto& [name, s] : def.sources) EXPECT_TRUE(clips.contains(s.clip)) << name << ": " << s.clip;
}
