#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSourcePool.h"

class AudioSource;

/// The audio subsystem: owns the device and the pool of OpenAL sources, and once per frame
/// (EnginePhase::PostLateUpdate) sends every playing source its gain and pan, releases finished
/// voices and, on frame-clocked devices (silent, --audio-out), renders the frame's audio.
class AudioSystem {
public:
    using Settings = AudioDevice::Settings;

    /// Opens the device the settings choose (closing any open one) and plugs into the frame loop.
    /// Never fails: without sound hardware the silent device plays.
    static void Initialize(const Settings& settings = {});
    /// Stops every source, frees the OpenAL objects and closes the device. Also runs on
    /// Engine::Shutdown.
    static void Shutdown();
    static bool initialized();
    /// The running system; when none was initialised, starts one on the silent device.
    static AudioSystem& Get();
    /// Settings from the command line: `--audio-out FILE` (record to WAV), `--audio-device NAME`,
    /// `--no-sound` (silent device). Other arguments are ignored.
    static Settings SettingsFromArgs(int argc, const char* const* argv);

    AudioDevice& device() { return *device_; }
    AudioSourcePool& pool() { return *pool_; }
    const Settings& settings() const { return settings_; }

    /// Sends gain and pan of every playing source for the current listener and releases voices
    /// that finished.
    void Update();
    /// Update, then advances a frame-clocked device by `seconds` of mix.
    void Frame(double seconds);
    /// Sources holding OpenAL voices now.
    int activeSourceCount() const { return static_cast<int>(active_.size()); }

    ~AudioSystem();

private:
    friend class AudioSource;
    explicit AudioSystem(const Settings& settings);
    void Close();
    void Track(AudioSource* s);
    void Untrack(AudioSource* s);

    Settings settings_;
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<AudioSourcePool> pool_;
    std::vector<AudioSource*> active_;
    std::vector<int> hooks_;
};
