// Audio per-frame cost: 32 playing 3D sources updated every frame (budget: 3% of one core at
// 60 fps = 500 us per frame), the mixing a frame-clocked device does on top, making and
// destroying a playing source, and the game's audio manager playing its music over 32 sources.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "foundation/AudioController.h"
#include "scenes/AudioBuilder.h"

namespace {
constexpr int kRate = 44100;

std::shared_ptr<AudioClip> EngineLikeClip() {
    std::vector<float> s(kRate);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(6.2831853f * 110.0f * static_cast<float>(i) / kRate);
    return AudioClip::CreateFromFloat("loop", 1, kRate, s);
}

// A listener and 32 looping positional sources spread round it, half on a designer curve.
struct TrafficScene {
    Transform* listener = nullptr;
    std::shared_ptr<AudioClip> clip = EngineLikeClip();

    TrafficScene() {
        Engine::Get().ResetForTests();
        AudioSystem::Settings s;
        s.loopback = true;
        s.frequency = kRate;
        AudioSystem::Initialize(s);
        GameObject* cam = GameObject::Create("Camera");
        cam->AddComponent<AudioListener>();
        listener = cam->transform();
        const AnimationCurve curve({Keyframe(0, 1, 0, -3), Keyframe(0.3f, 0.3f), Keyframe(1, 0)});
        for (int i = 0; i < 32; ++i) {
            GameObject* go = GameObject::Create("Car");
            const float a = static_cast<float>(i) * 0.196f;
            go->transform()->setPosition(Vector3(std::cos(a) * (5.0f + i), 0.5f, std::sin(a) * (5.0f + i)));
            AudioSource* src = go->AddComponent<AudioSource>();
            src->setClip(clip);
            src->setLoop(true);
            src->setSpatialBlend(1.0f);
            src->setMinDistance(1.0f);
            src->setMaxDistance(50.0f);
            src->setRolloffMode(i % 2 ? AudioRolloffMode::Custom : AudioRolloffMode::Logarithmic);
            src->setCustomRolloffCurve(curve);
            src->setOutputAudioMixerGroup(AudioMixer::Main().Find("SFX"));
            src->setPitch(0.8f + 0.02f * static_cast<float>(i));
            src->Play();
        }
    }
    ~TrafficScene() { Engine::Get().ResetForTests(); }

    // The camera moves every frame, so every source's gain and pan change and are sent.
    void Move(int frame) {
        listener->setPosition(Vector3(std::sin(frame * 0.01f) * 3.0f, 1.0f, frame * 0.05f));
        listener->setRotation(Quaternion::Euler(0, static_cast<float>(frame % 360), 0));
    }
};
}  // namespace

static void BM_AudioUpdate32Sources(benchmark::State& state) {
    TrafficScene scene;
    int frame = 0;
    for (auto _ : state) {
        scene.Move(++frame);
        AudioSystem::Get().Update();
    }
    state.counters["sources"] = AudioSystem::Get().activeSourceCount();
}
BENCHMARK(BM_AudioUpdate32Sources)->Unit(benchmark::kMicrosecond);

// What the silent and --audio-out devices add: the update plus mixing 1/60 s of 32 sources.
static void BM_AudioUpdateAndMix32Sources(benchmark::State& state) {
    TrafficScene scene;
    std::vector<float> out(static_cast<size_t>(kRate / 60) * 2);
    int frame = 0;
    for (auto _ : state) {
        scene.Move(++frame);
        AudioSystem::Get().Update();
        AudioSystem::Get().device().Render(out.data(), kRate / 60);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_AudioUpdateAndMix32Sources)->Unit(benchmark::kMicrosecond);

// A one-shot source made, played and destroyed (the shift, crash and blow-off sounds).
static void BM_AudioSourceCreatePlayDestroy(benchmark::State& state) {
    TrafficScene scene;
    for (auto _ : state) {
        GameObject* go = GameObject::Create("Shot");
        AudioSource* src = go->AddComponent<AudioSource>();
        src->setClip(scene.clip);
        src->setSpatialBlend(1.0f);
        src->Play();
        Object::DestroyImmediate(go);
    }
}
BENCHMARK(BM_AudioSourceCreatePlayDestroy)->Unit(benchmark::kMicrosecond);

// The race as it sounds: the audio manager (built as the race scene builds it) plays the race
// music and a burst of its own events while the 32 sources play; each frame sends every source
// its mix and renders 1/60 s on the loopback device, the real-time rate. core_pct is that work's
// share of one core at 60 frames a second.
static void BM_AudioManagerMusicAnd32Sources(benchmark::State& state) {
    TrafficScene scene;
    AudioController* audio = AudioBuilder::Build(AudioBuilder::Music::Race);
    Engine::Get().Step();
    audio->SoundTrack(true);
    std::vector<float> out(static_cast<size_t>(kRate / 60) * 2);
    int frame = 0;
    double seconds = 0;
    for (auto _ : state) {
        scene.Move(++frame);
        if (frame % 30 == 0) {  // events as a race raises them: ticks, drift points, a checkpoint
            audio->TimeCounter(true);
            audio->Coin(true);
            audio->Checkpoint(true);
        }
        const auto t0 = std::chrono::steady_clock::now();
        AudioSystem::Get().Update();
        AudioSystem::Get().device().Render(out.data(), kRate / 60);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["sources"] = AudioSystem::Get().activeSourceCount();
    state.counters["music"] = audio->soundtrack->isPlaying() ? 1 : 0;
    state.counters["core_pct"] = 100.0 * seconds / static_cast<double>(state.iterations()) * 60.0;
}
BENCHMARK(BM_AudioManagerMusicAnd32Sources)->Unit(benchmark::kMicrosecond);
