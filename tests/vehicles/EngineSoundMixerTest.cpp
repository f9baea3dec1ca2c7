// The engine-sound mixer: which layers hold a source at which rpm and throttle, the limiter's
// hold on the high layer, reversing, the turbo's blow-off, and the companions' first frame.
#include <set>
#include <string>

#include "tests/vehicles/EngineSoundFixture.h"

namespace {
float Volume(const Ref<AudioSource>& s) { return s ? s->volume() : -1.0f; }
}  // namespace

using EngineSoundMixerTest = EngineSoundFixture;

// Halves of the rpm fraction's hundredths round to the even neighbour; the fraction is not
// capped at 1; a limit of 0 is not divided by.
TEST_F(EngineSoundMixerTest, RpmFractionInHundredths) {
    Build();
    const struct { float rpm, limit, fraction; } rows[] = {
        {1000, 8000, 0.12f},  // 12.5 hundredths: down to the even 12
        {1080, 8000, 0.14f},  // 13.5: up to the even 14
        {3503, 7000, 0.50f},
        {9100, 7000, 1.30f},  // above the limit: the curves are read past 1
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.rpm);
        mixer->maxRPMLimit = r.limit;
        Feed(r.rpm, 1);
        EXPECT_FLOAT_EQ(mixer->clipsValue, r.fraction);
    }
    mixer->maxRPMLimit = 0;
    Feed(5000, 1);
    EXPECT_FLOAT_EQ(mixer->clipsValue, 1.30f) << "a limit of 0 leaves the fraction where it was";
}

// Layers by rpm and load: a layer holds a source while its curve is above the optimisation
// level; the load layers take the throttle only from their second frame on and are never
// destroyed by it.
TEST_F(EngineSoundMixerTest, LayersByRpmAndLoad) {
    Build();
    struct Row {
        float rpm, gas;
        bool idle, low, medium, high;
    } rows[] = {
        {2100, 0, true, true, false, false},    // 0.30 at idle, throttle shut: low is live but silent
        {2100, 1, true, true, false, false},
        {3500, 1, false, true, true, false},    // 0.50
        {4900, 1, false, false, true, true},    // 0.70
        {6300, 0.5f, false, false, false, true},  // 0.90
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.rpm);
        SCOPED_TRACE(r.gas);
        Feed(r.rpm, r.gas, 3);
        const float f = mixer->clipsValue;
        EXPECT_EQ(static_cast<bool>(mixer->engineIdle), r.idle);
        EXPECT_EQ(static_cast<bool>(mixer->lowOn), r.low);
        EXPECT_EQ(static_cast<bool>(mixer->medOn), r.medium);
        EXPECT_EQ(static_cast<bool>(mixer->highOn), r.high);
        if (r.idle) {
            EXPECT_FLOAT_EQ(Volume(mixer->engineIdle), mixer->idleVolCurve.Evaluate(f));
        }
        if (r.low) {
            EXPECT_FLOAT_EQ(Volume(mixer->lowOn), mixer->lowVolCurve.Evaluate(f) * r.gas);
            EXPECT_FLOAT_EQ(mixer->lowOn->pitch(), 2 * f);
        }
        if (r.medium) {
            EXPECT_FLOAT_EQ(Volume(mixer->medOn), mixer->medVolCurve.Evaluate(f) * r.gas);
        }
    }
    // Every source of a layer lives on the mixer's object, looped and playing.
    for (AudioSource* s : root->GetComponents<AudioSource>()) {
        EXPECT_TRUE(s->loop());
        EXPECT_TRUE(s->isPlaying());
    }
}

// The limiter keeps its source while the layer is on, quiet or loud: the high layer then takes
// the throttle, and a loud limiter (0.95 or more) takes it down to 1/3.3 whatever the throttle.
TEST_F(EngineSoundMixerTest, LimiterHoldsTheHighLayer) {
    Build();
    Feed(5600, 1, 2);  // 0.80: the limiter curve is 0
    ASSERT_TRUE(mixer->maxRPM) << "made after the frame, quiet";
    const int limiterId = mixer->maxRPM->GetInstanceID();
    const float highCurve = mixer->highVolCurve.Evaluate(0.8f);
    for (int frame = 0; frame < 8; ++frame) {
        Feed(5600, 0.5f);
        ASSERT_TRUE(mixer->maxRPM);
        EXPECT_EQ(mixer->maxRPM->GetInstanceID(), limiterId) << "frame " << frame << ": never destroyed and made again";
        EXPECT_FLOAT_EQ(Volume(mixer->highOn), highCurve * 0.5f) << "frame " << frame;
    }
    for (float gas : {0.0f, 1.0f}) {
        Feed(7000, gas, 2);  // 1.00: the limiter is full
        EXPECT_GE(Volume(mixer->maxRPM), 0.95f);
        EXPECT_FLOAT_EQ(Volume(mixer->highOn), mixer->highVolCurve.Evaluate(1.0f) / 3.3f) << "gas " << gas;
    }
    mixer->useRPMLimit = false;
    Feed(7000, 1, 2);
    EXPECT_FALSE(mixer->maxRPM) << "switched off, the limiter gives its source up";
    EXPECT_FLOAT_EQ(Volume(mixer->highOn), mixer->highVolCurve.Evaluate(1.0f)) << "no limiter: the curve as is";
}

// Reversing with the reverse layer on, the high layer keeps its curve without the throttle; a car
// without a reversing clip never counts as reversing, nor without a limiter clip as limiting.
TEST_F(EngineSoundMixerTest, ReversingAndMissingClips) {
    Build(true);
    Feed(5600, 1, 3);
    ASSERT_TRUE(mixer->highOn);
    mixer->isReversing = true;
    Feed(5600, 0, 3);
    ASSERT_TRUE(mixer->reversing);
    EXPECT_FLOAT_EQ(Volume(mixer->reversing), 0.8f);
    EXPECT_FLOAT_EQ(Volume(mixer->highOn), mixer->highVolCurve.Evaluate(0.8f)) << "no throttle factor while reversing";
    mixer->isReversing = false;
    Feed(5600, 0, 1);
    EXPECT_FALSE(mixer->reversing);
    EXPECT_FLOAT_EQ(Volume(mixer->highOn), 0.0f) << "forward again, the throttle counts";

    mixer->reversingClip = nullptr;
    mixer->maxRPMClip = nullptr;
    mixer->isReversing = true;
    Feed(5600, 1, 2);
    EXPECT_FALSE(mixer->enableReverseGear);
    EXPECT_FALSE(mixer->isReversing);
    EXPECT_FALSE(mixer->useRPMLimit);
    EXPECT_FALSE(mixer->maxRPM);
    EXPECT_FLOAT_EQ(Volume(mixer->highOn), mixer->highVolCurve.Evaluate(0.8f));
    mixer->idleClip = nullptr;
    Feed(2100, 0, 2);
    EXPECT_FALSE(mixer->engineIdle) << "a layer without its clip is skipped";
}

// Pausing, switching off and not being ready all give every source up; resuming makes them
// again on the next frame.
TEST_F(EngineSoundMixerTest, PauseAndSwitchOffDestroyTheSources) {
    Build();
    Feed(2100, 1, 3);
    ASSERT_TRUE(mixer->engineIdle);
    mixer->Pause(true);
    Frames(2);
    EXPECT_FALSE(mixer->engineIdle);
    EXPECT_TRUE(root->GetComponents<AudioSource>().empty());
    mixer->Pause(false);
    Feed(2100, 1, 1);
    EXPECT_TRUE(mixer->engineIdle);
    mixer->SetActive(false);
    Frames(2);
    EXPECT_FALSE(mixer->enabled());
    EXPECT_FALSE(skid->enabled());
    EXPECT_TRUE(root->GetComponents<AudioSource>().empty());
}

// One blow-off per press of the throttle, at its release; holding it makes none. The short shot
// plays up to the threshold, the long one above it.
TEST_F(EngineSoundMixerTest, TurboBlowsOffOncePerRelease) {
    Build();
    std::set<int> shots;
    std::string lastClip;
    auto run = [&](float rpm, float gas, int frames) {
        for (int i = 0; i < frames; ++i) {
            Feed(rpm, gas);
            if (turbo->oneShot && shots.insert(turbo->oneShot->GetInstanceID()).second) lastClip = turbo->oneShot->clip()->name();
        }
    };
    run(3500, 0, 20);
    EXPECT_TRUE(shots.empty()) << "no press yet";
    run(3500, 1, 40);
    EXPECT_TRUE(shots.empty()) << "holding makes none";
    EXPECT_TRUE(turbo->turboLoop) << "the whistle plays on throttle";
    run(3500, 0, 5);
    EXPECT_EQ(shots.size(), 1u);
    EXPECT_EQ(lastClip, "short");
    EXPECT_FALSE(turbo->turboLoop);
    run(3500, 0, 60);
    EXPECT_EQ(shots.size(), 1u) << "still released: no second shot";
    EXPECT_FALSE(turbo->oneShot) << "the finished shot is destroyed";
    run(6860, 1, 10);  // 0.98: the limiter is loud, the max-rpm whistle takes over
    EXPECT_TRUE(turbo->maxTurboLoop);
    EXPECT_FALSE(turbo->turboLoop);
    run(6860, 0, 2);
    EXPECT_EQ(shots.size(), 2u);
    EXPECT_EQ(lastClip, "long");
}

// The player's volume holds from the very first frame: set right after the mixer is created
// (before any companion has started), 0 included.
TEST_F(EngineSoundMixerTest, CompanionsTakeTheVolumeFromTheFirstFrame) {
    for (float rate : {0.0f, 0.5f}) {
        SCOPED_TRACE(rate);
        TearDown();
        SetUp();
        Build();
        mixer->SetVolume(rate);
        mixer->isShifting = true;
        mixer->SetSkidAmount(1);
        Feed(2100, 1, 1);
        ASSERT_TRUE(shift->shiftingSound);
        EXPECT_FLOAT_EQ(Volume(shift->shiftingSound), Math::Clamp01(0.2f * rate));
        EXPECT_FLOAT_EQ(Volume(shift->exhaustSound), Math::Clamp01(1.0f * rate));
        ASSERT_TRUE(skid->skidSound);
        EXPECT_FLOAT_EQ(Volume(skid->skidSound), 0.6f * rate);
        EXPECT_FLOAT_EQ(turbo->masterVolume, rate);
        EXPECT_FLOAT_EQ(crash->_masterVolume, 0.2f * rate);
        if (rate == 0) {
            EXPECT_FALSE(mixer->engineIdle) << "a silent layer holds no source";
        } else {
            EXPECT_FLOAT_EQ(Volume(mixer->engineIdle), mixer->idleVolCurve.Evaluate(0.3f) * rate);
        }
    }
}

// A gear change plays the clack and the pop once however long it lasts; the next one plays
// them again.
TEST_F(EngineSoundMixerTest, ShiftPlaysOncePerGearChange) {
    Build();
    std::set<int> clacks;
    auto run = [&](bool shifting, int frames) {
        for (int i = 0; i < frames; ++i) {
            mixer->isShifting = shifting;
            Feed(3500, 1);
            if (shift->shiftingSound) clacks.insert(shift->shiftingSound->GetInstanceID());
        }
    };
    run(true, 12);
    EXPECT_EQ(clacks.size(), 1u);
    EXPECT_TRUE(shift->exhaustSound);
    run(false, 30);
    EXPECT_FALSE(shift->shiftingSound) << "finished, it is destroyed";
    run(true, 3);
    EXPECT_EQ(clacks.size(), 2u);
}

// A second crash while the first still plays makes nothing; after the clip's length the source
// is gone and the next crash plays. The clean-up dies with the crash companion.
TEST_F(EngineSoundMixerTest, OneCrashAtATime) {
    Build();
    Feed(2100, 0, 2);
    mixer->PlayCrash();
    ASSERT_TRUE(crash->crashSound);
    const int first = crash->crashSound->GetInstanceID();
    Frames(5);
    mixer->PlayCrash();
    EXPECT_EQ(crash->crashSound->GetInstanceID(), first);
    Frames(25);  // 0.6 s > the clip's 0.5 s
    EXPECT_FALSE(crash->crashSound);
    mixer->PlayCrash();
    ASSERT_TRUE(crash->crashSound);
    EXPECT_NE(crash->crashSound->GetInstanceID(), first);
    Object::Destroy(crash->gameObject());
    Frames(40);  // the pending clean-up must not run on the destroyed companion
    mixer->PlayCrash();
    EXPECT_FALSE(mixer->crashSound);
}

// The squeal follows the skid amount and goes away under the curve's threshold.
TEST_F(EngineSoundMixerTest, SkidFollowsItsAmount) {
    Build();
    const struct { float amount; bool live; } rows[] = {{0.0f, false}, {0.08f, false}, {0.2f, true}, {1.0f, true}, {0.05f, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.amount);
        mixer->SetSkidAmount(r.amount);
        Feed(3500, 1, 2);
        EXPECT_EQ(static_cast<bool>(skid->skidSound), r.live);
        if (r.live) {
            EXPECT_FLOAT_EQ(Volume(skid->skidSound), r.amount * 0.6f);
            EXPECT_FLOAT_EQ(skid->skidSound->pitch(), 0.9f + 0.2f * r.amount);
        }
    }
}

// The supercharger plays its on loop on the throttle and its off loop off it, never both.
TEST_F(EngineSoundMixerTest, SuperchargerSwapsItsLoopsWithTheThrottle) {
    Build();
    auto* charger = GameObject::Create("Supercharger", root->transform())->AddComponent<SuperCharger_mobile>();
    charger->chargerOnLoopClip = Tone("on", 1.0f);
    charger->chargerOffLoopClip = Tone("off", 1.0f);
    charger->chargerVolCurve = AnimationCurve::Linear(0, 0.2f, 1, 0.6f);
    charger->chargerPitchCurve = AnimationCurve::Linear(0, 0.5f, 1, 1.5f);
    for (float gas : {1.0f, 0.0f, 1.0f}) {
        SCOPED_TRACE(gas);
        Feed(3500, gas, 2);
        EXPECT_EQ(static_cast<bool>(charger->chargerOnLoop), gas > 0);
        EXPECT_EQ(static_cast<bool>(charger->chargerOffLoop), gas == 0);
        const Ref<AudioSource>& live = gas > 0 ? charger->chargerOnLoop : charger->chargerOffLoop;
        ASSERT_TRUE(live);
        EXPECT_FLOAT_EQ(live->volume(), 0.4f);
        EXPECT_FLOAT_EQ(live->pitch(), 1.0f);
        EXPECT_FLOAT_EQ(live->spatialBlend(), 1.0f) << "fully positional";
    }
    mixer->Pause(true);
    Frames(1);
    EXPECT_FALSE(charger->chargerOnLoop);
}

// The spatial blend reaches the live engine sources at once and the companions' new ones.
TEST_F(EngineSoundMixerTest, DopplerReachesEverySource) {
    Build();
    Feed(3500, 1, 3);
    mixer->ResetDoppler(1);
    for (const Ref<AudioSource>* s : {&mixer->lowOn, &mixer->medOn, &mixer->maxRPM}) {
        ASSERT_TRUE(*s);
        EXPECT_FLOAT_EQ((*s)->spatialBlend(), 1.0f);
    }
    mixer->isShifting = true;
    Feed(3500, 1, 1);
    ASSERT_TRUE(shift->shiftingSound);
    EXPECT_FLOAT_EQ(shift->shiftingSound->spatialBlend(), 1.0f);
    EXPECT_EQ(shift->shiftingSound->rolloffMode(), AudioRolloffMode::Custom);
}
