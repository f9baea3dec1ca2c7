#pragma once
// A car's sound objects on their own: the mixer on "EngineSound" with its companions under it,
// short synthetic clips and plain curves, on the loopback audio device so sources really play
// and finish.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "vehicles/sound/CrashSound.h"
#include "vehicles/sound/Purrmix_mobile.h"
#include "vehicles/sound/ShiftingSound_mobile.h"
#include "vehicles/sound/SkidSound.h"
#include "vehicles/sound/SuperCharger_mobile.h"
#include "vehicles/sound/TurboCharger_mobile.h"

class EngineSoundFixture : public ::testing::Test {
protected:
    GameObject* root = nullptr;
    Purrmix_mobile* mixer = nullptr;
    ShiftingSound_mobile* shift = nullptr;
    SkidSound* skid = nullptr;
    CrashSound* crash = nullptr;
    TurboCharger_mobile* turbo = nullptr;

    void SetUp() override {
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
        SceneManager::ClearRegistry();
        AudioSystem::Settings s;
        s.silent = true;  // mixed on the frame clock: one-shots finish as the frames pass
        AudioSystem::Initialize(s);
        GameObject::Create("Listener")->AddComponent<AudioListener>();
    }
    void TearDown() override { Engine::Get().ResetForTests(); }

    static std::shared_ptr<AudioClip> Tone(const char* name, float seconds, bool silent = false) {
        const int rate = 8000;
        std::vector<float> s(static_cast<size_t>(seconds * rate));
        for (size_t i = 0; i < s.size(); ++i) s[i] = silent ? 0.0f : 0.3f * std::sin(0.2f * static_cast<float>(i));
        return AudioClip::CreateFromFloat(name, 1, rate, s);
    }

    /// The sound objects with every engine layer, the limiter, the companions and (when asked)
    /// the reversing layer. Curves: idle loud below 0.45, low 0.2..0.7, medium 0.4..0.9, high
    /// above 0.6, limiter from 0.9 (full at 1); pitch = 2 x fraction.
    void Build(bool withReverse = false) {
        root = GameObject::Create("EngineSound");
        shift = GameObject::Create("Shift", root->transform())->AddComponent<ShiftingSound_mobile>();
        shift->shiftingSoundClip = Tone("clack", 0.2f);
        shift->exhaustSoundClip = Tone("pop", 0.3f);
        skid = GameObject::Create("Skid", root->transform())->AddComponent<SkidSound>();
        skid->skidSoundClip = Tone("skid", 1.0f);
        skid->masterVolume = 0.6f;
        skid->skidVolCurve = AnimationCurve::Linear(0, 0, 1, 1);
        skid->skidPitchCurve = AnimationCurve::Linear(0, 0.9f, 1, 1.1f);
        crash = GameObject::Create("Crash", root->transform())->AddComponent<CrashSound>();
        crash->crashSoundClip = Tone("crash", 0.5f);
        turbo = GameObject::Create("Turbo", root->transform())->AddComponent<TurboCharger_mobile>();
        turbo->turboLoopClip = Tone("whistle", 1.0f);
        turbo->maxRpmLoopClip = Tone("whistle_max", 1.0f);
        turbo->shortShotClip = Tone("short", 0.3f);
        turbo->longShotClip = Tone("long", 0.6f);
        turbo->chargerVolCurve = AnimationCurve::Linear(0, 0.2f, 1, 0.8f);
        turbo->chargerPitchCurve = AnimationCurve::Linear(0, 0.8f, 1, 1.2f);
        turbo->oneShotVolCurve = AnimationCurve::Constant(0, 1, 0.7f);
        turbo->oneShotPitchCurve = AnimationCurve::Constant(0, 1, 1);

        mixer = root->AddComponent<Purrmix_mobile>();
        const AnimationCurve pitch = AnimationCurve::Linear(0, 0, 1, 2);
        mixer->idleClip = Tone("idle", 1.0f);
        mixer->idleVolCurve = Ramp(0.3f, 1, 0.45f, 0);
        mixer->idlePitchCurve = pitch;
        mixer->lowOnClip = Tone("low", 1.0f);
        mixer->lowVolCurve = Hat(0.2f, 0.7f);
        mixer->lowPitchCurve = pitch;
        mixer->medOnClip = Tone("medium", 1.0f);
        mixer->medVolCurve = Hat(0.4f, 0.9f);
        mixer->medPitchCurve = pitch;
        mixer->highOnClip = Tone("high", 1.0f);
        mixer->highVolCurve = Ramp(0.6f, 0, 0.8f, 0.9f);
        mixer->highPitchCurve = pitch;
        mixer->maxRPMClip = Tone("limiter", 1.0f);
        mixer->maxRPMVolCurve = Ramp(0.9f, 0, 1.0f, 1);
        if (withReverse) {
            mixer->reversingClip = Tone("reverse", 1.0f);
            mixer->reversingVolCurve = AnimationCurve::Constant(0, 1, 0.8f);
            mixer->reversingPitchCurve = pitch;
            mixer->enableReverseGear = true;
        }
        mixer->maxRPMLimit = 7000;
        mixer->Ready = true;
    }

    /// Straight from (t0, v0) to (t1, v1), held outside.
    static AnimationCurve Ramp(float t0, float v0, float t1, float v1) { return AnimationCurve::Linear(t0, v0, t1, v1); }
    /// 0 at a, 1 in the middle, 0 at b.
    static AnimationCurve Hat(float a, float b) {
        const float m = (a + b) / 2, s = 2 / (b - a);
        return AnimationCurve({Keyframe(a, 0, s, s), Keyframe(m, 1, 0, 0), Keyframe(b, 0, -s, -s)});
    }

    /// Feeds the mixer as the car's sound module does and runs frames.
    void Feed(float rpm, float gas, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            mixer->engineCurrentRPM = rpm;
            mixer->gasPedalPressing = gas > 0.5f;
            mixer->gasPedalValue = gas;
            Engine::Get().Step();
        }
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Step();
    }
};
