#pragma once
#include <map>
#include <string>

/// The audio manager's scene data, from content/audio.json: the menu's and the race's music and,
/// per sound event source, its generated clip, its designer volume and whether it loops.
struct AudioDefinition {
    struct Source {
        std::string clip;
        float volume = 1.0f;  // 0..1, before the player's master volume
        bool loop = false;
    };
    std::string menuMusic, raceMusic;
    float musicVolume = 0.5f;
    /// By the audio manager's source name ("go", "timeCounter", ...): every one is given.
    std::map<std::string, Source> sources;

    /// Reads the file's text; throws ContentError naming the file and the field of a bad value.
    static AudioDefinition Parse(const std::string& text, const std::string& source);
};
