#pragma once

class AudioController;
struct AudioDefinition;

/// Makes the audio manager of a scene: an "AudioController" object with one flat (2D) sound
/// source per sound event and one for the music, each with its generated clip, designer volume
/// and looping as audio.json gives them. Both the menu and the race scenes make one; the first
/// to start stays for the whole run and takes the music of a later scene's manager (which then
/// goes away).
class AudioBuilder {
public:
    enum class Music { Menu, Race };
    static constexpr const char* kObjectName = "AudioController";

    /// With the installed content's definition (else the default content folder's).
    static AudioController* Build(Music music);
    static AudioController* Build(const AudioDefinition& def, Music music);
};
