// The audio manager built as the scenes build it (generated clips, designer volumes), heard on
// the loopback device under the player's sound options.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "foundation/AudioController.h"
#include "foundation/Delegates.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "scenes/AudioBuilder.h"
#include "tests/engine/audio/LoopbackFixture.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/race/ManagerFixture.h"

namespace {

// Fires the audio manager's events, directly or through the global delegates, and checks both the
// state of its sources and the sound that comes out of the loopback device. SetUp creates the game
// manager first, then the audio manager with the race music, and steps the engine so that both
// have started. It then opens the sound, UI and music options at full volume, and single tests
// close or lower them. Stepping frames drives starts and fades, while rendering moves playback on
// and gives the samples to measure. A last test runs without the fixture to show the manager
// alone.
class AudioControllerTest : public LoopbackFixture {
protected:
    // As a member it is there before SetUp creates the content and goes away only after TearDown.
    TestDataDirectory data;
    GameManager* gm = nullptr;
    AudioController* audio = nullptr;

    void SetUp() override {
        LoopbackFixture::SetUp();
        // The game manager has to exist before the audio manager starts: without one the music
        // does not play, as the last test shows.
        gm = CreateManagerWithShippedContent();
        audio = AudioBuilder::Build(AudioBuilder::Music::Race);
        Frames(2);
        ASSERT_TRUE(gm->Ready());
        ASSERT_EQ(AudioController::Instance, audio);
        // Set by hand so that the tests do not depend on whatever options the manager came up
        // with.
        gm->options.soundFx = true;
        gm->options.uiSound = true;
        gm->options.music = true;
        gm->options.volume = 1.0f;
    }
    void TearDown() override {
        GameContent::ResetState();
        LoopbackFixture::TearDown();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Step();
    }
    /// The mix of `seconds` with only `src` left sounding (the music stopped).
    double Heard(double seconds) { return Rms(Render(seconds)); }
    // Stops the sources directly, past the manager's own methods, so mute flags, volumes and
    // options stay as they are. Music started by SetUp would otherwise drown out what a test wants
    // to measure.
    void Quiet() {
        for (const Ref<AudioSource>& s : audio->sources)
            if (s) s->Stop();
    }
};

TEST_F(AudioControllerTest, ReadsTheDesignerVolumesAndGathersEverySource) {
    EXPECT_EQ(audio->sources.size(), AudioController::Slots().size());
    for (const AudioController::Slot& s : AudioController::Slots()) {
        // A slot holds pointers to members, so one loop can reach each source and its designer
        // volume on this manager.
        AudioSource* src = (audio->*s.source).get();
        ASSERT_NE(src, nullptr);
        ASSERT_NE(src->clip(), nullptr) << src->gameObject()->name() << ": every generated clip is there";
        EXPECT_GT(audio->*s.orgVolume, 0.0f);
        EXPECT_LT(audio->*s.orgVolume, 1.0f);
        // The music is fading in from silence by now; the effects keep their designer volume.
        if (src != audio->soundtrack.get()) EXPECT_FLOAT_EQ(audio->*s.orgVolume, src->volume()) << src->gameObject()->name();
    }
}

// A closed gate stops the sound and plays nothing; the open gate plays it at the designer
// volume times the master volume.
TEST_F(AudioControllerTest, AClosedGateSilencesItsEvents) {
    // One event with the members it works on. The flag clearsMute tells whether a closed gate also
    // takes the mute off the source.
    struct Row {
        const char* name;
        std::function<void(AudioController&, bool)> event;
        Ref<AudioSource> AudioController::*source;
        float AudioController::*orgVolume;
        bool UserOptions::*gate;
        bool clearsMute;
    };
    using A = AudioController;
    const std::vector<Row> rows = {
        {"Checkpoint", &A::Checkpoint, &A::checkpoint, &A::checkpointOrgVol, &UserOptions::soundFx, false},
        {"Go", &A::Go, &A::go, &A::goOrgVol, &UserOptions::soundFx, false},
        {"Paint", &A::Paint, &A::paint, &A::paintOrgVol, &UserOptions::uiSound, true},
        {"CourseFailed", &A::CourseFailed, &A::courseFailed, &A::courseFailedOrgVol, &UserOptions::uiSound, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Quiet();
        AudioSource* src = (audio->*r.source).get();
        // Changed without any announcement: the event must read the master volume at the moment it
        // is called.
        gm->options.volume = 0.5f;
        r.event(*audio, true);
        ASSERT_TRUE(src->isPlaying());
        EXPECT_FLOAT_EQ(src->volume(), audio->*r.orgVolume * 0.5f);
        EXPECT_GT(Heard(0.05), 0.01);

        // Muted by hand to see what the closed gate does with it: the two rows behind the UI sound
        // option clear the mute, the two behind the effects option leave it.
        src->setMute(true);
        gm->options.*r.gate = false;
        // The event still asks for a start; the closed gate turns that into a stop.
        r.event(*audio, true);
        EXPECT_FALSE(src->isPlaying()) << "a closed gate stops what sounds";
        EXPECT_LT(Heard(0.05), 1e-4);
        EXPECT_EQ(src->mute(), !r.clearsMute);
        // Puts mute, gate and volume back, as the rows share one manager and two rows share each
        // gate.
        src->setMute(false);
        gm->options.*r.gate = true;
        gm->options.volume = 1.0f;
    }
}

TEST_F(AudioControllerTest, EachEventStartsByItsOwnRule) {
    struct Row {
        const char* name;
        // Both calls come back to back, with no frame or rendering between them, so the second one
        // meets a source that is already playing.
        std::function<void(AudioController&)> twice;
        Ref<AudioSource> AudioController::*source;
        int voices;
    };
    const std::vector<Row> rows = {
        {"Go: once", [](AudioController& a) { a.Go(true); a.Go(true); }, &AudioController::go, 1},
        {"TimeCounter: overlapping",
         [](AudioController& a) { a.TimeCounter(true); a.TimeCounter(true); }, &AudioController::timeCounter, 2},
        {"Unlock: overlapping", [](AudioController& a) { a.Unlock(true); a.Unlock(true); }, &AudioController::unlock, 2},
        {"DriftEarned: once", [](AudioController& a) { a.DriftEarned(true); a.DriftEarned(true); },
         &AudioController::driftEarned, 1},
        {"CourseSucceed: restarts",
         [](AudioController& a) { a.CourseSucceed(true); a.CourseSucceed(true); }, &AudioController::courseSucceed, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Quiet();
        r.twice(*audio);
        AudioSource* src = (audio->*r.source).get();
        EXPECT_TRUE(src->isPlaying());
        // The voice count separates overlapping sounds (2) from the rest (1). It cannot tell
        // "once" from "restarts", which is why the playback times are compared further down.
        EXPECT_EQ(src->voiceCount(), r.voices);
    }

    // A restart goes back to the beginning; "unless playing" keeps the place.
    Quiet();
    audio->Go(true);
    audio->CourseSucceed(true);
    // Moves both sounds on by 0.2 s, so a restart can be told from a sound that simply goes on.
    Render(0.2);
    audio->Go(true);
    audio->CourseSucceed(true);
    // The second call left this sound alone, so it is still about 0.2 s in; the other one is back
    // near zero.
    EXPECT_NEAR(audio->go->time(), 0.2f, 0.02f);
    EXPECT_LT(audio->courseSucceed->time(), 0.02f);

    // A stop is a stop; the coins clear their mute on it.
    audio->coin->setMute(true);
    audio->Coin(true);
    audio->Coin(false);
    audio->Go(false);
    EXPECT_FALSE(audio->coin->isPlaying());
    EXPECT_FALSE(audio->coin->mute());
    EXPECT_FALSE(audio->go->isPlaying());
}

// The first call plays the alert once. A second call while it sounds switches the same voice to
// looping instead of adding another, and a stop ends it.
TEST_F(AudioControllerTest, ASecondTimeAlertLoopsUntilStopped) {
    Quiet();
    AudioSource* alert = audio->timeAlert.get();
    const double length = alert->clip()->length();
    audio->TimeAlert(true);
    EXPECT_FALSE(alert->loop());
    audio->TimeAlert(true);
    EXPECT_TRUE(alert->loop());
    EXPECT_EQ(alert->voiceCount(), 1);
    // Two and a half lengths is well past the point where a single play would have ended.
    Render(length * 2.5);
    EXPECT_TRUE(alert->isPlaying()) << "loops past its length";
    audio->TimeAlert(false);
    EXPECT_FALSE(alert->isPlaying());
    EXPECT_LT(Heard(0.05), 1e-4);
    // The loop flag was still set when the alert was stopped, so a new start has to clear it or
    // this alert would go on without end.
    audio->TimeAlert(true);
    EXPECT_FALSE(alert->loop()) << "a new alert plays once again";
    // The search runs for up to two lengths, so an alert that still looped would exceed the limit
    // of one length plus 0.05 s.
    EXPECT_LT(SecondsUntilStopped(alert, length * 2), length + 0.05);
}

// The music fades in over 0.5 s whenever it starts from silence; the slider's volume and the
// music switch act at once.
TEST_F(AudioControllerTest, MusicFadesInAndFollowsTheOptions) {
    AudioSource* music = audio->soundtrack.get();
    EXPECT_TRUE(music->loop());
    // The music is already playing from SetUp; stopping it first makes the next start a start from
    // silence.
    gm->OnSoundtrackStateChanged(false);
    EXPECT_FALSE(music->isPlaying()) << "off at once";
    gm->options.volume = 0.8f;
    gm->OnSoundtrackStateChanged(true);
    // The volume was changed while the music was off, so the fade must aim at the new value.
    const float target = audio->soundTrackOrgVolume * 0.8f;
    ASSERT_TRUE(music->isPlaying());
    EXPECT_LT(music->volume(), 0.05f * target);
    // Frames since the start and the share of the target reached. At 0.02 s a frame, 0.5 s are 25
    // frames: frame 5 gives 5 / 25 = 0.2, frame 12 gives 0.48, and from frame 25 on the volume
    // stays at the target.
    const std::vector<std::pair<int, float>> timeline = {{5, 0.2f}, {12, 0.48f}, {20, 0.8f}, {26, 1.0f}, {40, 1.0f}};
    int frame = 0;
    for (const auto& [at, share] : timeline) {
        Frames(at - frame);
        frame = at;
        // The tolerance of 0.09 allows the fade to be about two frames early or late, each frame
        // being worth 0.04.
        EXPECT_NEAR(music->volume(), share * target, 0.09f * target) << "after " << at * 0.02f << " s";
    }

    // The announcement carries the volume itself: the stored option is still 0.8 here, yet the
    // music goes straight to a quarter. The option is brought into line afterwards for the calls
    // that follow.
    Delegates::OnVolumeChanged.Raise(0.25f);
    EXPECT_FLOAT_EQ(music->volume(), audio->soundTrackOrgVolume * 0.25f);
    gm->options.volume = 0.25f;

    audio->DecreaseLevelSoundtrackVolume(true, 0.1f);
    // 0.25 x 0.1 = 0.025 of the designer volume.
    EXPECT_FLOAT_EQ(music->volume(), audio->soundTrackOrgVolume * 0.025f);
    // With false the factor is ignored and the music returns to the full option volume.
    audio->DecreaseLevelSoundtrackVolume(false, 0.1f);
    EXPECT_FLOAT_EQ(music->volume(), audio->soundTrackOrgVolume * 0.25f);

    // A loop of whole bars: it sounds long past its length.
    Render(music->clip()->length() + 0.5);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_GT(Heard(0.2), 0.005);
}

TEST_F(AudioControllerTest, APauseStopsEverythingUntilTheMusicIsCalled) {
    AudioSource* music = audio->soundtrack.get();
    // 30 frames are 0.6 s, which is past the fade-in.
    Frames(30);
    audio->Checkpoint(true);
    ASSERT_TRUE(music->isPlaying());
    Delegates::OnGamePaused.Raise(true);
    // Checked with no frame in between: the pause handler stops the sources inside the
    // announcement.
    EXPECT_FALSE(music->isPlaying());
    EXPECT_FALSE(audio->checkpoint->isPlaying());
    Delegates::OnGamePaused.Raise(false);
    Frames(30);
    EXPECT_FALSE(music->isPlaying()) << "an unpause restarts nothing";
    EXPECT_LT(Heard(0.1), 1e-4);
    // The same call that restores a lowered volume also starts the music again when it is stopped.
    audio->DecreaseLevelSoundtrackVolume(false, 0.1f);
    EXPECT_TRUE(music->isPlaying());
}

// The race's own resume (the level manager's pause handler) brings the music back.
TEST_F(AudioControllerTest, AResumedRaceBringsTheMusicBack) {
    GameObject* go = GameObject::Create("LevelManager");
    // The object is made inactive before the component is added, so the level manager's own start
    // does not run; for the same reason its pause handler is subscribed by hand on the line after
    // next.
    go->SetActive(false);  // never prepares a race; it only takes the pause announcements
    auto* lm = go->AddComponent<LevelManager>();
    Delegates::OnGamePaused.Subscribe(lm, &LevelManager::OnPaused);
    AudioSource* music = audio->soundtrack.get();
    Frames(30);
    ASSERT_TRUE(music->isPlaying());
    Delegates::OnGamePaused.Raise(true);
    Frames(5);
    EXPECT_FALSE(music->isPlaying());
    Delegates::OnGamePaused.Raise(false);
    // The music is started within the announcement itself; the 40 frames after it, 0.8 s, only
    // give the fade time to finish.
    EXPECT_TRUE(music->isPlaying());
    Frames(40);
    EXPECT_GT(Heard(0.1), 1e-4) << "faded in again";
    // The delegate is global, so the handler must be taken off before the level manager goes away.
    // The time scale is put back as well, since pausing can change it.
    Delegates::OnGamePaused.Unsubscribe(lm, &LevelManager::OnPaused);
    Time::setTimeScale(1);
}

// A later scene's manager goes away at its start; the first keeps its place in the music, or
// takes the new scene's music when that is another track.
TEST_F(AudioControllerTest, ASecondManagerDestroysItself) {
    AudioSource* music = audio->soundtrack.get();
    const std::shared_ptr<AudioClip> raceMusic = music->clip();
    // Gives the music a position above zero, so a restart by the second manager would show up as a
    // smaller time.
    Render(0.3);
    const float played = music->time();
    // Held as a Ref, which turns false once the object is destroyed; a plain pointer could not be
    // tested after that.
    Ref<AudioController> same = AudioBuilder::Build(AudioBuilder::Music::Race);
    Frames(2);
    EXPECT_FALSE(same);
    EXPECT_EQ(AudioController::Instance, audio);
    EXPECT_EQ(music->clip(), raceMusic);
    EXPECT_GE(music->time(), played) << "the same track goes on";

    // This manager goes away as well, but its clip moves over to the first one, which starts
    // playing it.
    Ref<AudioController> menu = AudioBuilder::Build(AudioBuilder::Music::Menu);
    Frames(2);
    EXPECT_FALSE(menu);
    EXPECT_EQ(AudioController::Instance, audio);
    EXPECT_NE(music->clip(), raceMusic);
    EXPECT_EQ(music->clip()->name(), "music_menu");
    EXPECT_TRUE(music->isPlaying());

    // Leaving destroys it; the hub no longer reaches it.
    Ref<AudioController> first = audio;
    // Does more than silence the sources: the manager destroys itself, which is complete after the
    // next frame.
    audio->StopAll();
    Frames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(AudioController::Instance, nullptr);
    // Both announcements would run into a destroyed object if the manager had left its handlers
    // subscribed.
    Delegates::OnVolumeChanged.Raise(0.5f);
    Delegates::OnGamePaused.Raise(true);
}

// With no game manager there are no options to consult, so the plain events count as allowed and
// play at the designer volume. The drift sound and the music depend on the manager and stay
// silent.
TEST(AudioControllerAloneTest, WithoutAGameManagerItPlaysAtItsOwnVolume) {
    // There is no fixture here, so the test sets up its own engine with a 0.02 s clock and resets
    // it at the end.
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
    AudioController* audio = AudioBuilder::Build(AudioBuilder::Music::Menu);
    Engine::Get().Step();
    const float designer = audio->go->volume();
    audio->Go(true);
    audio->Paint(true);
    EXPECT_TRUE(audio->go->isPlaying());
    EXPECT_TRUE(audio->paint->isPlaying());
    EXPECT_FLOAT_EQ(audio->go->volume(), designer);
    audio->DriftEarned(true);
    EXPECT_FALSE(audio->driftEarned->isPlaying()) << "needs the game manager";
    EXPECT_FALSE(audio->soundtrack->isPlaying()) << "the music waits for the game manager";
    Engine::Get().ResetForTests();
}

}  // namespace
