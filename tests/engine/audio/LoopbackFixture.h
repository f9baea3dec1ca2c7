#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

/// A fresh engine with the audio system on the loopback device: tests render the mix themselves
/// and measure what the game would have played.
class LoopbackFixture : public ::testing::Test {
protected:
    static constexpr int kRate = 44100;

    void SetUp() override {
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
        SceneManager::ClearRegistry();
        AudioSystem::Settings s;
        s.loopback = true;
        s.frequency = kRate;
        AudioSystem::Initialize(s);
        ASSERT_EQ(AudioSystem::Get().device().kind(), AudioDeviceKind::Loopback);
        listener = GameObject::Create("Listener")->AddComponent<AudioListener>();
    }
    void TearDown() override { Engine::Get().ResetForTests(); }

    /// A mono sine clip at `hz`, amplitude 0.5.
    static std::shared_ptr<AudioClip> Sine(float seconds, float hz = 440.0f, int rate = kRate) {
        std::vector<float> s(static_cast<size_t>(std::lround(seconds * static_cast<float>(rate))));
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate));
        return AudioClip::CreateFromFloat("sine", 1, rate, s);
    }

    /// A source on a new object at `position`.
    static AudioSource* MakeSource(const std::shared_ptr<AudioClip>& clip, Vector3 position = Vector3(0, 0, 0)) {
        GameObject* go = GameObject::Create("Source");
        go->transform()->setPosition(position);
        AudioSource* src = go->AddComponent<AudioSource>();
        src->setClip(clip);
        return src;
    }

    /// Runs the per-frame update, then renders `seconds` of stereo mix.
    static std::vector<float> Render(double seconds) {
        AudioSystem::Get().Update();
        return AudioSystem::Get().device().Render(static_cast<int>(std::lround(seconds * kRate)));
    }

    /// RMS of one channel (0 left, 1 right) of an interleaved stereo block.
    static double Rms(const std::vector<float>& stereo, int channel) {
        double sum = 0;
        size_t n = 0;
        for (size_t i = static_cast<size_t>(channel); i < stereo.size(); i += 2, ++n) sum += static_cast<double>(stereo[i]) * stereo[i];
        return n ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
    }
    static double Rms(const std::vector<float>& stereo) { return std::hypot(Rms(stereo, 0), Rms(stereo, 1)); }

    /// Renders in 5 ms steps until `src` stops (or `limit` seconds); returns when it stopped.
    static double SecondsUntilStopped(AudioSource* src, double limit) {
        const double step = 0.005;
        double t = 0;
        while (src->isPlaying() && t < limit) {
            Render(step);
            t += step;
        }
        return t;
    }

    AudioListener* listener = nullptr;
};
