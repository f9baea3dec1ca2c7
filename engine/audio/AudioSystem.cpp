#include "engine/audio/AudioSystem.h"

#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace {
// A plain pointer: an instance never shut down is left to the OS at exit rather than torn down
// after OpenAL and the engine are gone.
AudioSystem*& Instance() {
    static AudioSystem* instance = nullptr;
    return instance;
}
}  // namespace

AudioSystem::AudioSystem(const Settings& settings) : settings_(settings), device_(AudioDevice::Open(settings)) {
    pool_ = std::make_unique<AudioSourcePool>(device_->hasContext() ? device_->maxSources() : 0);
    Engine& engine = Engine::Get();
    // Late in the phase, after the UI and game hooks have moved things for this frame.
    hooks_.push_back(engine.AddHook(EnginePhase::PostLateUpdate, [] {
        if (AudioSystem::initialized()) AudioSystem::Get().Frame(Time::unscaledDeltaTime());
    }, 100));
    hooks_.push_back(engine.AddHook(EnginePhase::Shutdown, [] { AudioSystem::Shutdown(); }));
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::Close() {
    for (AudioSource* s : active_) s->DropVoices();
    active_.clear();
    pool_.reset();  // deletes the AL sources while the context lives
    AudioClip::ReleaseAllBuffers();
    for (int id : hooks_) Engine::Get().RemoveHook(id);
    hooks_.clear();
}

void AudioSystem::Initialize(const Settings& settings) {
    Shutdown();
    Instance() = new AudioSystem(settings);
}

void AudioSystem::Shutdown() {
    AudioSystem* inst = Instance();
    if (!inst) return;
    inst->Close();  // while still the instance: clips ask it which device their buffers are on
    Instance() = nullptr;
    delete inst;  // closes the device
}

bool AudioSystem::initialized() { return Instance() != nullptr; }

AudioSystem& AudioSystem::Get() {
    if (!Instance()) {
        Settings s;
        s.silent = true;
        Instance() = new AudioSystem(s);
    }
    return *Instance();
}

AudioSystem::Settings AudioSystem::SettingsFromArgs(int argc, const char* const* argv) {
    Settings s;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--audio-out") == 0 && i + 1 < argc) {
            s.outputFile = argv[++i];
        } else if (std::strncmp(a, "--audio-out=", 12) == 0) {
            s.outputFile = a + 12;
        } else if (std::strcmp(a, "--audio-device") == 0 && i + 1 < argc) {
            s.deviceName = argv[++i];
        } else if (std::strncmp(a, "--audio-device=", 15) == 0) {
            s.deviceName = a + 15;
        } else if (std::strcmp(a, "--no-sound") == 0) {
            s.silent = true;
        }
    }
    return s;
}

void AudioSystem::Update() {
    if (active_.empty()) return;
    const AudioSource::Listener listener = AudioSource::CurrentListener();
    device_->BeginBatch();
    for (AudioSource* s : active_) s->Apply(listener);
    device_->EndBatch();
    // Reap back to front: Untrack swaps the last entry into the freed slot.
    for (size_t i = active_.size(); i-- > 0;) {
        AudioSource* s = active_[i];
        if (!s->Reap()) Untrack(s);
    }
}

void AudioSystem::Frame(double seconds) {
    Update();
    device_->Advance(seconds);
}

void AudioSystem::Track(AudioSource* s) {
    if (s->activeIndex_ >= 0) return;
    s->activeIndex_ = static_cast<int>(active_.size());
    active_.push_back(s);
}

void AudioSystem::Untrack(AudioSource* s) {
    const int i = s->activeIndex_;
    if (i < 0 || i >= static_cast<int>(active_.size()) || active_[static_cast<size_t>(i)] != s) return;
    active_[static_cast<size_t>(i)] = active_.back();
    active_[static_cast<size_t>(i)]->activeIndex_ = i;
    active_.pop_back();
    s->activeIndex_ = -1;
}
