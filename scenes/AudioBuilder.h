#pragma once

class AudioController;
class GameObject;

/// Makes the audio manager of a scene: an "AudioController" object with one flat (2D) sound
/// source per sound event and one for the music, each with its generated clip and its designer
/// volume. Both the menu and the race scenes make one; the first to start stays for the whole
/// run and takes the music of a later scene's manager (which then goes away).
class AudioBuilder {
public:
    enum class Music { Menu, Race };
    static constexpr const char* kObjectName = "AudioController";

    static AudioController* Build(Music music);
};
