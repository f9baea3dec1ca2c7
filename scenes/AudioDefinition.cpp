/*
 * Parsing runs from the outer object inward: the music block first, then one block per slot in
 * AudioController's table. That table decides which names are read, so a slot added there also
 * needs an entry in the JSON. Values are checked for their JSON type before they are read, so a
 * wrong type is reported against its own key.
 */
#include "scenes/AudioDefinition.h"

#include "foundation/AudioController.h"
#include "foundation/ContentError.h"
#include "foundation/ContentReader.h"

namespace {
std::string ReadClip(ContentReader& r, const char* key) {
    r.Require(key);
    if (!r.Raw(key).is_string()) r.Fail(key, "must name a clip");
    const std::string name = r.RequireString(key);
    if (!ContentReader::IsSafeId(name)) r.Fail(key, "must be a clip name (letters, digits, '_' or '-')");
    return name;
}

void ReadVolume(ContentReader& r, float& out) {
    r.Require("volume");
    if (!r.Raw("volume").is_number()) r.Fail("volume", "must be a number");
    r.Read("volume", out, 0.0f, 1.0f);
}
}  // namespace

AudioDefinition AudioDefinition::Parse(const std::string& text, const std::string& source) {
    const nlohmann::json j = ContentReader::ParseDefinition(source, text);
    ContentReader r(source, j);
    AudioDefinition d;

    ContentReader music = r.Object("music");
    d.menuMusic = ReadClip(music, "menu");
    d.raceMusic = ReadClip(music, "race");
    ReadVolume(music, d.musicVolume);
    music.Finish();

    r.Require("sources");
    ContentReader sources = r.Object("sources");
    for (const AudioController::Slot& slot : AudioController::Slots()) {
        // The soundtrack's clips and volume come from the music block above, so it has no entry
        // here.
        if (slot.source == &AudioController::soundtrack) continue;
        ContentReader s = sources.Object(slot.name);
        Source src;
        src.clip = ReadClip(s, "clip");
        ReadVolume(s, src.volume);
        // Optional, unlike clip and volume: without it the source plays once, as Source's default
        // is false.
        if (s.Has("loop")) s.Read("loop", src.loop);
        s.Finish();
        d.sources.emplace(slot.name, src);
    }
    sources.Finish();
    r.Finish();
    return d;
}
