#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/WavWriter.h"

/// What an AudioDevice plays into.
enum class AudioDeviceKind {
    Output,    // a real sound output (the default one or a named one); OpenAL mixes on its own thread
    Loopback,  // renders the mix into memory only when asked (tests)
    FileOut,   // renders the mix each frame and writes it to a WAV file (--audio-out FILE)
    Silent,    // no sound output on this machine: the mix is rendered each frame and dropped
    None,      // not even a loopback context could be made: sources never start
};

/// An OpenAL device with its context. Opening never fails: without a sound output the silent
/// device stands in, so the game runs the same on a server or in CI (sources still play, finish
/// and report their time, clocked by the frame loop).
class AudioDevice {
public:
    struct Settings {
        /// Output device to open; empty for the system default.
        std::string deviceName;
        /// When set, play into this WAV file instead of a sound output.
        std::string outputFile;
        /// Render only on Render() calls (tests).
        bool loopback = false;
        /// Use the silent device even when a sound output exists.
        bool silent = false;
        /// Mixing rate of the loopback and file devices, Hz (the silent device mixes at kSilentFrequency).
        int frequency = 44100;
    };

    /// Mixing rate of the silent device, Hz: nobody hears it, so it mixes at the lowest rate the
    /// mixer takes; sources still advance, stop and loop on the frame clock.
    static constexpr int kSilentFrequency = 8000;

    /// Opens the device the settings ask for, falling back to the silent device (logged).
    static std::unique_ptr<AudioDevice> Open(const Settings& settings);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    AudioDeviceKind kind() const { return kind_; }
    /// Human-readable device name ("silent", the output's name, "loopback", the WAV path).
    const std::string& description() const { return description_; }
    /// Mixing rate in Hz.
    int frequency() const { return frequency_; }
    /// False only for AudioDeviceKind::None.
    bool hasContext() const { return context_ != nullptr; }
    /// Most AL sources the device can play at once.
    int maxSources() const { return maxSources_; }
    /// Changes with every device opened, so cached AL buffers know when they went stale.
    uint32_t generation() const { return generation_; }
    /// Stereo frames rendered so far (loopback, file and silent devices).
    int64_t framesRendered() const { return framesRendered_; }

    /// Renders `frames` stereo frames (interleaved L, R floats) into `out`. Loopback, file and
    /// silent devices only; an output device fills zeros.
    void Render(float* out, int frames);
    std::vector<float> Render(int frames);
    /// Advances a frame-clocked device (file, silent) by `seconds` of mix; the file device writes
    /// it out. Does nothing on output and loopback devices.
    void Advance(double seconds);

    /// Why the WAV file of `--audio-out` could not be opened or written; empty while it is fine.
    const std::string& outputError() const { return writer_.error(); }
    /// Finishes the WAV file (final header, close); false when any of its writes failed.
    bool FinishOutput() { return writer_.Close(); }

    /// Holds parameter changes until EndBatch so a frame's updates reach the mixer together.
    void BeginBatch();
    void EndBatch();

private:
    AudioDevice() = default;
    bool OpenOutput(const std::string& name);
    bool OpenLoopback(int frequency);
    void SetupContext();

    AudioDeviceKind kind_ = AudioDeviceKind::None;
    std::string description_ = "none";
    int frequency_ = 44100;
    int maxSources_ = 0;
    uint32_t generation_ = 0;
    void* device_ = nullptr;   // ALCdevice*
    void* context_ = nullptr;  // ALCcontext*
    double clockSeconds_ = 0;  // frame clock of file and silent devices
    int64_t framesRendered_ = 0;
    std::vector<float> scratch_;
    WavWriter writer_;
};
