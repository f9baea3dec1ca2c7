// Playback on the loopback device: what the mix holds, not just what the API reports.
#include "tests/engine/audio/LoopbackFixture.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Object.h"

using PlaybackTest = LoopbackFixture;

// Plays clips through AudioSource and measures the rendered samples, so level, panning, timing and
// voice reuse are checked in the sound itself. Time moves only when a test renders: Render first
// runs the audio system's update, which carries changed settings to the voices, and then mixes the
// requested stretch. Tests often render and drop 20 ms before measuring, which keeps the moment of
// change out of the level. Ending times come from SecondsUntilStopped, which works in 5 ms steps,
// hence tolerances of 0.011 s, about two steps. Levels are mostly compared with a reference
// measured in the same test, not with absolute numbers.
TEST_F(PlaybackTest, PitchScalesHowLongAClipPlays) {
    auto clip = Sine(0.4f);
    // Playing time is clip length divided by pitch: 0.4 s at pitch 2 lasts 0.2 s, and at pitch 0.5
    // it lasts 0.8 s.
    struct Case { float pitch; double expected; } cases[] = {{1.0f, 0.4}, {2.0f, 0.2}, {0.5f, 0.8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioSource* src = MakeSource(clip);
        src->setPitch(c.pitch);
        src->Play();
        ASSERT_TRUE(src->isPlaying());
        EXPECT_NEAR(SecondsUntilStopped(src, 2.0), c.expected, 0.011);
        // Nothing is left in the mix once it ended.
        EXPECT_LT(Rms(Render(0.05)), 1e-4);
        Object::DestroyImmediate(src->gameObject());
    }
}

TEST_F(PlaybackTest, PitchTwoRaisesTheToneAnOctave) {
    auto clip = Sine(0.5f, 300.0f);
    AudioSource* src = MakeSource(clip);
    // At double speed the 0.5 s clip still lasts 0.25 s, so the 0.1 s block is filled with tone
    // throughout.
    src->setPitch(2.0f);
    src->Play();
    const auto out = Render(0.1);
    // Count rising zero crossings of the left channel: 600 Hz over 0.1 s.
    int crossings = 0;
    // Samples are interleaved, so a step of 2 stays on the left channel, and starting at 2 keeps i
    // - 2 in range. A crossing may fall on either edge of the block, which the tolerance of 2
    // absorbs.
    for (size_t i = 2; i < out.size(); i += 2)
        if (out[i - 2] < 0.0f && out[i] >= 0.0f) ++crossings;
    EXPECT_NEAR(crossings, 60, 2);
}

TEST_F(PlaybackTest, LoopingSourceKeepsPlayingAndWrapsItsTime) {
    auto clip = Sine(0.25f);
    AudioSource* src = MakeSource(clip);
    src->setLoop(true);
    src->Play();
    // Ten blocks of 0.1 s make 1.0 s, which is exactly four passes of the 0.25 s clip, so the
    // wrapped time is back near 0.
    for (int i = 0; i < 10; ++i) Render(0.1);  // four whole loops
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 1.0f - 4 * 0.25f, 0.01f);
    EXPECT_GT(Rms(Render(0.05)), 0.1);

    // Switching the loop off lets the current pass finish and stop.
    src->setLoop(false);
    // The limit is one whole pass plus a little slack. A source that began another pass after the
    // current one would exceed it.
    EXPECT_LE(SecondsUntilStopped(src, 1.0), 0.26);
    EXPECT_FALSE(src->isPlaying());
    // A source that ran to its end reports time 0, not the clip length.
    EXPECT_EQ(src->time(), 0.0f);
}

TEST_F(PlaybackTest, LoopSwitchedOnWhilePlayingKeepsGoing) {
    AudioSource* src = MakeSource(Sine(0.2f));
    src->Play();
    Render(0.1);
    // The flag changes halfway through the 0.2 s clip. The next 0.5 s of rendering goes well past
    // the original end, so the source can only still be playing if the running voice took up the
    // change.
    src->setLoop(true);
    Render(0.5);
    EXPECT_TRUE(src->isPlaying());
}

TEST_F(PlaybackTest, RolloffAndSpatialBlendSetLeftAndRightLevels) {
    auto clip = Sine(2.0f);
    // Reference: a flat source straight ahead.
    AudioSource* ref = MakeSource(clip);
    ref->Play();
    Render(0.02);
    const auto flat = Render(0.1);
    const double centre = Rms(flat, 0);
    // The later cases compare against this level, so a silent reference would make their
    // comparisons meaningless; the test stops here instead.
    ASSERT_GT(centre, 0.05);
    EXPECT_NEAR(Rms(flat, 1), centre, centre * 0.01);
    Object::DestroyImmediate(ref->gameObject());

    const AnimationCurve curve = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);  // over distance / max
    // Gains with min 1 and max 10: logarithmic at 4 is 1 / 4 = 0.25; linear at 5.5 is (10 - 5.5) /
    // (10 - 1) = 0.5; the custom curve at 3 / 10 reads 0.7. Half blend moves halfway from 1 to the
    // faded gain: 1 + (0.25 - 1) * 0.5 = 0.625. Centred cases lie straight ahead on z or have
    // blend 0.
    struct Case {
        const char* name;
        Vector3 position;
        float blend;
        AudioRolloffMode mode;
        float expectedGain;  // distance gain relative to the flat source
        int loudSide;        // -1 left, 0 centred, 1 right
    } cases[] = {
        {"flat source ignores distance and side", {30, 0, 0}, 0.0f, AudioRolloffMode::Logarithmic, 1.0f, 0},
        {"positional source right of the listener", {1, 0, 0}, 1.0f, AudioRolloffMode::Logarithmic, 1.0f, 1},
        {"positional source left of the listener", {-1, 0, 0}, 1.0f, AudioRolloffMode::Logarithmic, 1.0f, -1},
        {"logarithmic at four times min distance", {0, 0, 4}, 1.0f, AudioRolloffMode::Logarithmic, 0.25f, 0},
        {"linear half way to max distance", {0, 0, 5.5f}, 1.0f, AudioRolloffMode::Linear, 0.5f, 0},
        {"linear beyond max distance", {0, 0, 50}, 1.0f, AudioRolloffMode::Linear, 0.0f, 0},
        {"custom curve at 30% of max distance", {0, 0, 3}, 1.0f, AudioRolloffMode::Custom, 0.7f, 0},
        {"half blend keeps half the fade", {0, 0, 4}, 0.5f, AudioRolloffMode::Logarithmic, 0.625f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource* src = MakeSource(clip, c.position);
        src->setSpatialBlend(c.blend);
        src->setRolloffMode(c.mode);
        src->setMinDistance(1.0f);
        src->setMaxDistance(10.0f);
        // The curve is set in every case, yet it must affect Custom mode alone: at distance 4 it
        // would give 0.6, not the 0.25 expected of logarithmic.
        src->setCustomRolloffCurve(curve);
        src->Play();
        Render(0.02);
        const auto out = Render(0.1);
        const double l = Rms(out, 0), r = Rms(out, 1);
        if (c.loudSide == 0) {
            // The tolerance scales with the reference level and not with the expected gain, so it
            // still leaves room when the expected gain is 0.
            EXPECT_NEAR(l, centre * c.expectedGain, centre * 0.02);
            EXPECT_NEAR(r, centre * c.expectedGain, centre * 0.02);
        } else {
            const double loud = c.loudSide > 0 ? r : l, quiet = c.loudSide > 0 ? l : r;
            EXPECT_GT(loud, centre * 1.3);  // panned fully: louder than the centred level
            EXPECT_LT(quiet, centre * 0.05);
        }
        // Removed at once, since a source still playing would add to the levels of the next case.
        Object::DestroyImmediate(src->gameObject());
    }
}

// The source stays put at x = 2 while the listener turns half a circle, so the loud channel must
// swap from right to left. This shows that direction is worked out in the listener's frame and is
// refreshed during playback.
TEST_F(PlaybackTest, ListenerTurningMovesTheSoundToTheOtherSide) {
    AudioSource* src = MakeSource(Sine(1.0f), Vector3(2, 0, 0));
    src->setSpatialBlend(1.0f);
    src->Play();
    Render(0.02);
    auto out = Render(0.05);
    EXPECT_GT(Rms(out, 1), 10 * Rms(out, 0));
    listener->transform()->setRotation(Quaternion::Euler(0, 180, 0));  // now facing -z
    Render(0.02);
    out = Render(0.05);
    EXPECT_GT(Rms(out, 0), 10 * Rms(out, 1));
}

// Gains multiply along the path from source to group to master. Each change is made on a source
// that is already playing, so it must reach a running voice at the next update.
TEST_F(PlaybackTest, MixerGroupsScaleAndMute) {
    AudioMixer mixer;
    auto sfx = mixer.AddGroup("SFX");
    AudioSource* src = MakeSource(Sine(2.0f));
    src->Play();
    Render(0.02);
    const double full = Rms(Render(0.05));
    ASSERT_GT(full, 0.05);

    src->setOutputAudioMixerGroup(sfx);
    sfx->setVolume(0.5f);
    Render(0.02);
    EXPECT_NEAR(Rms(Render(0.05)), full * 0.5, full * 0.01);

    mixer.master()->setMute(true);  // a muted parent silences its children
    Render(0.02);
    EXPECT_LT(Rms(Render(0.05)), 1e-5);
    EXPECT_TRUE(src->isPlaying());  // muted, not stopped

    mixer.master()->setMute(false);
    mixer.master()->setVolumeDb(-6.0206f);
    Render(0.02);
    // -6.0206 dB is a factor of 10^(-6.0206 / 20) = 0.5. Together with the group's own 0.5 that
    // leaves 0.25 of the full level.
    EXPECT_NEAR(Rms(Render(0.05)), full * 0.25, full * 0.01);

    src->setMute(true);
    Render(0.02);
    EXPECT_LT(Rms(Render(0.05)), 1e-5);
}

TEST_F(PlaybackTest, MainMixerHasTheGameGroups) {
    for (const char* name : {"Master", "Music", "SFX", "UI"}) EXPECT_NE(AudioMixer::Main().Find(name), nullptr) << name;
    // The UI group hangs directly below the master, so a mute or volume on the master reaches it
    // too.
    EXPECT_EQ(AudioMixer::Main().Find("UI")->parent(), AudioMixer::Main().master());
    EXPECT_EQ(AudioMixer::Main().Find("Nope"), nullptr);
}

// Each PlayOneShot takes a voice of its own next to those already sounding, and isPlaying stays
// true until the last one has ended.
TEST_F(PlaybackTest, OneShotsOverlapAndEndOnTheirOwn) {
    auto tick = Sine(0.2f);
    AudioSource* src = MakeSource(tick);
    src->PlayOneShot(tick);
    Render(0.02);
    const double one = Rms(Render(0.05));
    src->PlayOneShot(tick);  // a second copy on top, phase-shifted by 70 ms
    EXPECT_EQ(src->voiceCount(), 2);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_EQ(src->clip(), tick);
    // Two copies 70 ms apart: the 440 Hz tones add with that phase offset.
    EXPECT_NEAR(Rms(Render(0.05)), one * 2 * std::fabs(std::cos(3.14159265 * 440 * 0.07)), one * 0.03);
    // The second copy started at 0.07 s and ends at 0.27 s. 0.12 s have been rendered so far, so
    // 0.15 s remain.
    EXPECT_NEAR(SecondsUntilStopped(src, 1.0), 0.2 - 0.02 - 0.05 - 0.05 + 0.07, 0.011);
    AudioSystem::Get().Update();
    EXPECT_EQ(src->voiceCount(), 0);

    src->PlayOneShot(tick, 0.5f);
    src->PlayOneShot(tick, 0.5f);
    src->Stop();  // Stop ends the one-shots too
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->voiceCount(), 0);
}

TEST_F(PlaybackTest, PauseHoldsTheTimeAndUnPauseContinues) {
    AudioSource* src = MakeSource(Sine(1.0f));
    src->Play();
    Render(0.2);
    src->Pause();
    const float held = src->time();
    EXPECT_NEAR(held, 0.2f, 0.01f);
    EXPECT_FALSE(src->isPlaying());
    // Time is rendered while paused, so the equality below proves that the position stays frozen
    // and not merely that no time passed.
    EXPECT_LT(Rms(Render(0.3)), 1e-5);
    EXPECT_FLOAT_EQ(src->time(), held);
    src->UnPause();
    EXPECT_TRUE(src->isPlaying());
    Render(0.1);
    EXPECT_NEAR(src->time(), held + 0.1f, 0.01f);
}

TEST_F(PlaybackTest, TimeSetBeforePlayIsWherePlayStarts) {
    AudioSource* src = MakeSource(Sine(1.0f));
    // No voice exists yet, so the source has to remember the position and apply it on Play. Of the
    // 1.0 s clip, 0.25 s is left.
    src->setTime(0.75f);
    src->Play();
    EXPECT_NEAR(SecondsUntilStopped(src, 2.0), 0.25, 0.011);
    src->setTime(5.0f);  // clamped to the clip
    EXPECT_FLOAT_EQ(src->time(), 1.0f);
}

TEST_F(PlaybackTest, PlayRestartsAndChangingTheClipStops) {
    AudioSource* src = MakeSource(Sine(1.0f));
    src->Play();
    Render(0.3);
    // Play on a source that is already playing starts over from 0; it does not add a second copy
    // as PlayOneShot does.
    src->Play();
    EXPECT_LT(src->time(), 0.01f);
    src->setClip(Sine(1.0f, 880.0f));
    EXPECT_FALSE(src->isPlaying());
    EXPECT_LT(Rms(Render(0.05)), 1e-5);
}

TEST_F(PlaybackTest, DisabledOrDestroyedSourcesGoQuiet) {
    AudioSource* src = MakeSource(Sine(2.0f));
    src->Play();
    Render(0.05);
    src->gameObject()->SetActive(false);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_LT(Rms(Render(0.05)), 1e-5);
    src->Play();  // refused while inactive
    EXPECT_FALSE(src->isPlaying());

    src->gameObject()->SetActive(true);
    src->Play();
    Render(0.05);
    Object::Destroy(src->gameObject());
    // Object::Destroy only queues the object, so the voice goes back to the pool once the frame is
    // finished by Step.
    Engine::Get().Step();  // the destroy happens at the end of the frame
    EXPECT_EQ(AudioSystem::Get().pool().inUse(), 0);
    EXPECT_LT(Rms(Render(0.05)), 1e-5);
}

TEST_F(PlaybackTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* go = GameObject::Create("Music");
    // The object stays inactive while the clip and loop flag are set, so activation finds a
    // complete source and starts it without a call to Play.
    go->SetActive(false);
    AudioSource* src = go->AddComponent<AudioSource>();
    src->setClip(Sine(1.0f));
    src->setLoop(true);
    go->SetActive(true);
    EXPECT_TRUE(src->isPlaying());
}

// 2400 short-lived sources pass through in 300 frames. Each frame has at most 8 alive and Step
// frees them at its end, so the pool should never need to create more than 8 OpenAL sources.
// Keeping finished ones reserved would make the created count climb.
TEST_F(PlaybackTest, SourcesMadeAndDestroyedEveryFrameReuseOpenALSources) {
    auto clip = Sine(0.05f);
    for (int frame = 0; frame < 300; ++frame) {
        for (int i = 0; i < 8; ++i) {
            AudioSource* src = MakeSource(clip, Vector3(static_cast<float>(i), 0, 0));
            src->setSpatialBlend(1.0f);
            src->Play();
            Object::Destroy(src->gameObject());
        }
        Engine::Get().Step();
        Render(0.001);
    }
    EXPECT_EQ(AudioSystem::Get().pool().inUse(), 0);
    EXPECT_LE(AudioSystem::Get().pool().created(), 8);
    EXPECT_EQ(AudioSystem::Get().activeSourceCount(), 0);
}

TEST_F(PlaybackTest, FinishedVoicesGoBackToThePool) {
    AudioSource* src = MakeSource(Sine(0.05f));
    src->Play();
    // Render updates before it mixes. A voice that ends inside this block is therefore still held
    // afterwards, until another update collects it.
    Render(0.1);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(src->voiceCount(), 1);  // released at the next update
    AudioSystem::Get().Update();
    EXPECT_EQ(src->voiceCount(), 0);
    EXPECT_EQ(AudioSystem::Get().pool().inUse(), 0);
}

TEST_F(PlaybackTest, RunningOutOfOpenALSourcesIsQuietNotFatal) {
    auto clip = Sine(1.0f);
    const int capacity = AudioSystem::Get().pool().capacity();
    std::vector<AudioSource*> sources;
    // No time is rendered, so no voice ends by itself and the last five Play calls find the pool
    // empty. They must leave their sources stopped without raising an error.
    for (int i = 0; i < capacity + 5; ++i) {
        sources.push_back(MakeSource(clip));
        sources.back()->Play();
    }
    int playing = 0;
    for (AudioSource* s : sources) playing += s->isPlaying() ? 1 : 0;
    EXPECT_EQ(playing, capacity);
    // DestroyImmediate frees the voice without waiting for the end of a frame. The last source was
    // among the refused ones, so its success shows that the freed voice was handed on.
    Object::DestroyImmediate(sources.front()->gameObject());
    AudioSource* late = sources.back();
    late->Play();  // a freed source is handed to the next Play
    EXPECT_TRUE(late->isPlaying());
}
