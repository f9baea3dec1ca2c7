/*
 * Opens an OpenAL output or an in-memory loopback device and drives the mixing of the latter. Open
 * picks the kind from the settings, and both opening paths end in SetupContext, which puts the new
 * context into a fixed panning-only state. After that an output device mixes by itself, a loopback
 * device mixes when Render is called, and file and silent devices are pushed along by Advance,
 * which calls Render in chunks. The extension entry points are held in one static table shared by
 * all devices.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace {
// ALC_SOFT_loopback and AL_SOFT_deferred_updates entry points, looked up at run time.
struct Extensions {
    LPALCLOOPBACKOPENDEVICESOFT loopbackOpen = nullptr;
    LPALCISRENDERFORMATSUPPORTEDSOFT formatSupported = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;
    LPALDEFERUPDATESSOFT defer = nullptr;
    LPALPROCESSUPDATESSOFT process = nullptr;
};

Extensions& Ext() {
    static Extensions e;
    return e;
}

// Counting starts at 1, so the 0 that a new AudioClip holds never matches an opened device.
uint32_t NextGeneration() {
    static uint32_t g = 0;
    return ++g;
}

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

// Never returns null. An output file takes precedence over loopback, and loopback over the silent
// and output choices. When a loopback device cannot be opened on the chosen branch, control drops
// to the end and the result is kind None.
std::unique_ptr<AudioDevice> AudioDevice::Open(const Settings& settings) {
    std::unique_ptr<AudioDevice> d(new AudioDevice());
    d->generation_ = NextGeneration();
    const int freq = std::clamp(settings.frequency, 8000, 192000);

    if (!settings.outputFile.empty()) {
        if (d->OpenLoopback(freq)) {
            if (d->writer_.Open(settings.outputFile, 2, freq)) {
                d->kind_ = AudioDeviceKind::FileOut;
                d->description_ = settings.outputFile;
                Log::Info("audio: writing the mix to " + settings.outputFile);
                return d;
            }
            // The loopback context is already running here, so it is kept and relabelled Silent.
            // This silent device therefore mixes at the requested rate, not at kSilentFrequency.
            Log::Error("audio: cannot write " + settings.outputFile + ": " + d->writer_.error() + "; sound is silent");
            d->kind_ = AudioDeviceKind::Silent;
            d->description_ = "silent";
            return d;
        }
    } else if (settings.loopback) {
        if (d->OpenLoopback(freq)) {
            d->kind_ = AudioDeviceKind::Loopback;
            d->description_ = "loopback";
            return d;
        }
    } else {
        // OpenOutput fills in the kind and description itself, unlike OpenLoopback, whose callers
        // set them.
        if (!settings.silent && d->OpenOutput(settings.deviceName)) return d;
        if (!settings.silent) {
            const std::string which = settings.deviceName.empty() ? "default output" : "'" + settings.deviceName + "'";
            Log::Warning("audio: no sound device (" + which + "); using the silent device");
        }
        if (d->OpenLoopback(kSilentFrequency)) {
            d->kind_ = AudioDeviceKind::Silent;
            d->description_ = "silent";
            return d;
        }
    }
    Log::Warning("audio: OpenAL loopback unavailable; audio disabled");
    d->kind_ = AudioDeviceKind::None;
    d->description_ = "none";
    return d;
}

bool AudioDevice::OpenOutput(const std::string& name) {
    ALCdevice* dev = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!dev) return false;
    const ALCint attrs[] = {ALC_HRTF_SOFT, ALC_FALSE, 0};
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    // On failure the context goes before the device it belongs to, and the members are still
    // unset, so the caller can go on to try a loopback device on the same object.
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return false;
    }
    device_ = dev;
    context_ = ctx;
    kind_ = AudioDeviceKind::Output;
    const ALCchar* spec = alcGetString(dev, ALC_DEVICE_SPECIFIER);
    description_ = spec ? spec : "output";
    ALCint freq = 0;
    // The rate is the device's own choice; settings.frequency is not applied to outputs. 44100 is
    // used if the query gives nothing.
    alcGetIntegerv(dev, ALC_FREQUENCY, 1, &freq);
    frequency_ = freq > 0 ? freq : 44100;
    SetupContext();
    Log::Info("audio: playing on " + description_);
    return true;
}

bool AudioDevice::OpenLoopback(int frequency) {
    Extensions& e = Ext();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    e.loopbackOpen = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    e.formatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    e.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    // Rendering is impossible without these two entry points. The format query is optional and is
    // skipped when it was not found.
    if (!e.loopbackOpen || !e.render) return false;
    ALCdevice* dev = e.loopbackOpen(nullptr);
    if (!dev) return false;
    // Stereo float is the layout Render relies on: two floats per frame in the caller's buffer.
    if (e.formatSupported && !e.formatSupported(dev, frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(dev);
        return false;
    }
    // Plain stereo panning, no limiter: what tests measure is the mix itself.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                            ALC_FREQUENCY, frequency, ALC_HRTF_SOFT, ALC_FALSE, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
    ALCcontext* ctx = alcCreateContext(dev, attrs);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return false;
    }
    device_ = dev;
    context_ = ctx;
    frequency_ = frequency;
    SetupContext();
    return true;
}

// The al calls act on the current context, so this must run after alcMakeContextCurrent has
// succeeded.
void AudioDevice::SetupContext() {
    // Distance attenuation, spatial blend and Doppler are computed by AudioSystem each frame;
    // OpenAL only pans (sources are placed at unit distance around a fixed listener).
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    alListener3f(AL_POSITION, 0, 0, 0);
    // The first three values are the facing direction, -z, and the last three the up direction,
    // +y.
    const ALfloat orient[6] = {0, 0, -1, 0, 1, 0};
    alListenerfv(AL_ORIENTATION, orient);
    alListenerf(AL_GAIN, 1.0f);
    ALCint mono = 0;
    alcGetIntegerv(Dev(device_), ALC_MONO_SOURCES, 1, &mono);
    // Falls back to 256 when the device reports no mono source count.
    maxSources_ = mono > 0 ? mono : 256;
    Extensions& e = Ext();
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
        e.defer = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
        e.process = reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
}

AudioDevice::~AudioDevice() {
    writer_.Close();
    if (context_) {
        // The context is detached before it is destroyed, and the device is closed last because
        // the context depends on it.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(Ctx(context_));
    }
    if (device_) alcCloseDevice(Dev(device_));
}

// The buffer must hold frames * 2 floats. framesRendered_ grows only when the mixer really ran; a
// zero-filled buffer does not count.
void AudioDevice::Render(float* out, int frames) {
    if (frames <= 0) return;
    if (device_ && kind_ != AudioDeviceKind::Output && Ext().render) {
        Ext().render(Dev(device_), out, frames);
        framesRendered_ += frames;
    } else {
        std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    }
}

std::vector<float> AudioDevice::Render(int frames) {
    std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * 2);
    Render(out.data(), frames);
    return out;
}

void AudioDevice::Advance(double seconds) {
    if (kind_ != AudioDeviceKind::FileOut && kind_ != AudioDeviceKind::Silent) return;
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    // A silent device need not catch up a long stall sample by sample: half a second is plenty
    // for sources to move on. The file device records everything.
    if (kind_ == AudioDeviceKind::Silent) seconds = std::min(seconds, 0.5);
    // The total is kept in seconds and compared with the frames already rendered, so rounding
    // never builds up. At 8000 Hz and 1/60 s per call, 133.33 frames are due after the first call
    // and 133 are rendered; after the fourth call 533.33 are due and the total is 533, where
    // rounding each call down would give 532.
    clockSeconds_ += seconds;
    // Render up to the frame clock; whole frames, the remainder carried to the next call.
    int64_t due = static_cast<int64_t>(std::floor(clockSeconds_ * frequency_)) - framesRendered_;
    while (due > 0) {
        // Caps the scratch buffer at 4096 frames however long the step is. Ten seconds into a
        // 44100 Hz file is 441000 frames: 107 full chunks and one of 2728.
        const int chunk = static_cast<int>(std::min<int64_t>(due, 4096));
        scratch_.resize(static_cast<size_t>(chunk) * 2);
        Render(scratch_.data(), chunk);
        if (kind_ == AudioDeviceKind::FileOut) writer_.Append(scratch_.data(), chunk);
        due -= chunk;
    }
}

// Each call needs its EndBatch, or the held changes stay unapplied. Where the extension is absent
// both do nothing and changes take effect one by one. The context check matters because the static
// entry points outlive the device they were looked up on.
void AudioDevice::BeginBatch() {
    if (context_ && Ext().defer) Ext().defer();
}

void AudioDevice::EndBatch() {
    if (context_ && Ext().process) Ext().process();
}
