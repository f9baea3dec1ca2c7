#pragma once
#include <string>
#include <vector>

#include "tools/soundgen/SynthBuffer.h"

/// One generated clip and what the game needs to know about it.
struct ClipInfo {
    std::string name;      // file stem, e.g. "engine_idle"
    std::string category;  // engine, vehicle, race, ui, music
    std::string description;
    bool loop = false;
    double referenceRpm = 0;        // engine-driven loops: the rpm the clip was made at (pitch 1)
    double referenceFrequency = 0;  // tonal loops: the fundamental at pitch 1, Hz
    double bpm = 0;                 // music
    SynthBuffer buffer;
};

/// The clips built so far; writes them as WAV files plus clips.json describing them.
class ClipSet {
public:
    void Add(ClipInfo clip);
    const std::vector<ClipInfo>& clips() const { return clips_; }
    /// Writes <dir>/<name>.wav for every clip and <dir>/clips.json; false (with a message on
    /// stderr) when a file cannot be written.
    bool Write(const std::string& dir) const;

private:
    std::vector<ClipInfo> clips_;
};
