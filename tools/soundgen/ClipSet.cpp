/*
 * Collects finished clips and writes them in the order they were added, one mono WAV each, then an
 * index of their properties. The index comes last, so a WAV that fails ends the call with the
 * earlier WAVs on disk and clips.json untouched.
 */
#include "tools/soundgen/ClipSet.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/WavFile.h"

void ClipSet::Add(ClipInfo clip) { clips_.push_back(std::move(clip)); }

bool ClipSet::Write(const std::string& dir) const {
    nlohmann::ordered_json index;
    index["format"] = "wav pcm16 mono";
    nlohmann::ordered_json& list = index["clips"];
    // An explicit object, so that a set without clips gives {} and not null. ordered_json keeps
    // its members in a vector, so adding another key to index from here on could leave list
    // dangling.
    list = nlohmann::ordered_json::object();
    for (const ClipInfo& c : clips_) {
        WavFile wav;
        wav.channels = 1;
        wav.frequency = c.buffer.rate();
        wav.samples = WavFile::FromFloat(c.buffer.data().data(), c.buffer.data().size());
        std::string error;
        if (!wav.Write(dir + "/" + c.name + ".wav", &error)) {
            std::fprintf(stderr, "soundgen: %s\n", error.c_str());
            return false;
        }
        nlohmann::ordered_json j;
        j["file"] = c.name + ".wav";
        j["category"] = c.category;
        j["description"] = c.description;
        j["loop"] = c.loop;
        j["frequency"] = c.buffer.rate();
        j["channels"] = 1;
        j["samples"] = c.buffer.size();
        j["length"] = c.buffer.seconds();
        // Zero means that the property does not apply, and its key is left out.
        if (c.referenceRpm > 0) j["referenceRpm"] = c.referenceRpm;
        if (c.referenceFrequency > 0) j["referenceFrequency"] = c.referenceFrequency;
        if (c.bpm > 0) j["bpm"] = c.bpm;
        list[c.name] = j;
    }
    std::ofstream out(dir + "/clips.json", std::ios::trunc);
    if (!out) {
        std::fprintf(stderr, "soundgen: cannot write %s/clips.json\n", dir.c_str());
        return false;
    }
    out << index.dump(2) << "\n";
    return static_cast<bool>(out);
}
