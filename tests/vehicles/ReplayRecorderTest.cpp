#include <vector>

#include "engine/ui/TextLabel.h"
#include "foundation/Delegates.h"
#include "vehicles/replay/ReplayStateUI.h"
#include "tests/vehicles/RaceSlotFixture.h"

namespace {

class ReplayRecorderTest : public RaceSlotFixture {
protected:
    void SetUp() override {
        RaceSlotFixture::SetUp();
        SetMode(ModeClass::Training);
        MakePlayer();
    }
};

TEST_F(ReplayRecorderTest, SamplesFallOnEverySeventhStepAtAnIntervalOf012) {
    Body()->setVelocity({0, 0, 6});
    recorder->StartNewRecording(0.12f);
    std::vector<int> sampleSteps;
    int step = 0;
    stepper->after = [&] {
        ++step;
        if (recorder->times.size() > sampleSteps.size()) sampleSteps.push_back(step);
    };
    Frames(30);
    EXPECT_EQ(sampleSteps, (std::vector<int>{8, 15, 22, 29}));
    float clock = 0;  // the recorder's clock, summed in single precision as it sums it
    for (int i = 0; i < 8; ++i) clock += 0.02f;
    ASSERT_FALSE(recorder->times.empty());
    EXPECT_EQ(recorder->times[0], clock);
    EXPECT_TRUE(recorder->isRecording);

    // The first hand-over moves the run out; the second returns the same lists and leaves a
    // recording started in between alone.
    const ReplayData first = recorder->GetReplayData();
    ASSERT_TRUE(first.exists());
    EXPECT_EQ(first.snapshots->size(), 4u);
    EXPECT_TRUE(recorder->times.empty());
    recorder->StartNewRecording(0.12f);
    Frames(10);
    const ReplayData second = recorder->GetReplayData();
    EXPECT_EQ(second.snapshots, first.snapshots);
    EXPECT_EQ(recorder->times.size(), 1u);
}

class RecorderClockTest : public EngineFixture {};

TEST_F(RecorderClockTest, FirstFramesStepAtTwoHundredthsWhateverTheFixedStep) {
    Time::setFixedDeltaTime(0.01f);
    ASSERT_LE(Time::frameCount(), 2);
    EXPECT_EQ(ObjectRecorder::UnscaledDeltaTime(), 0.02f);
    Frames(3);
    EXPECT_EQ(ObjectRecorder::UnscaledDeltaTime(), 0.01f);
}

TEST_F(ReplayRecorderTest, ReplayPutsTheCarOnTheRecordedPosesAndFinishes) {
    // Drive a run: the car coasts forward and turns, the recorder samples its poses.
    Body()->setVelocity({0, 0, 12});
    Body()->setAngularVelocity({0, 0.8f, 0});
    recorder->StartNewRecording(0.12f);
    std::vector<int> sampleSteps;
    std::vector<Snapshot> poses;
    int step = 0;
    stepper->after = [&] {
        ++step;
        if (recorder->times.size() > poses.size()) {
            sampleSteps.push_back(step);
            poses.push_back({.position = car->transform()->position(), .rotation = car->transform()->rotation()});
        }
    };
    Frames(100);
    recorder->Stop();
    ASSERT_GE(poses.size(), 10u);

    std::vector<ReplayState> raised;
    int key = 0;
    Delegates::OnReplayStateChanged.Subscribe(&key, [&](ReplayState s) { raised.push_back(s); });
    player->PrepareReplay();
    player->Initialize();  // plays back: replayer on, recorder off
    ASSERT_TRUE(replayer->enabled());
    ASSERT_FALSE(recorder->enabled());
    player->StartReplay();
    car->transform()->setPosition({50, 3, 50});

    size_t checked = 0;
    step = 0;
    stepper->after = [&] {
        ++step;
        if (checked < sampleSteps.size() && step == sampleSteps[checked]) {
            EXPECT_LT(Vector3::Distance(car->transform()->position(), poses[checked].position), 1e-4f) << "sample " << checked;
            EXPECT_LT(Quaternion::Angle(car->transform()->rotation(), poses[checked].rotation), 0.05f) << "sample " << checked;
            ++checked;
        }
    };
    Frames(sampleSteps.back() + 5);
    EXPECT_EQ(checked, sampleSteps.size());
    EXPECT_EQ(raised, std::vector<ReplayState>{ReplayState::Aborted});
    EXPECT_EQ(replayer->state, ReplayState::Aborted);  // the car is held on the last sample
    Vector3 held;
    stepper->after = [&] { held = car->transform()->position(); };
    Frames(3);
    EXPECT_EQ(held, poses.back().position);
    Delegates::OnReplayStateChanged.Unsubscribe(&key);
}

// An empty run moves nothing; the player's replay of it ends at once instead of waiting.
TEST_F(ReplayRecorderTest, EmptyRunAppliesNothingAndEndsTheReplay) {
    player->demo = true;
    player->Initialize();
    replayer->Prepare(ReplayData());
    const Vector3 at{5, 0.6f, 5};
    car->transform()->setPosition(at);
    std::vector<ReplayState> raised;
    Delegates::OnReplayStateChanged.Subscribe(&raised, [&](ReplayState s) { raised.push_back(s); });
    Vector3 seen;
    stepper->after = [&] { seen = car->transform()->position(); };
    Frames(3);
    EXPECT_LT(Vector3::Distance(seen, at), 0.1f) << "held in Ready, where it was";
    EXPECT_EQ(replayer->state, ReplayState::Ready);
    EXPECT_TRUE(raised.empty());
    player->StartReplay();
    Frames(3);
    EXPECT_LT(Vector3::Distance(seen, at), 0.1f);
    EXPECT_EQ(raised, std::vector<ReplayState>{ReplayState::Aborted});
    Delegates::OnReplayStateChanged.Unsubscribe(&raised);
}

// A recorder on another car than the player's keeps the pose only: its samples have zero
// velocities, no pedals and no steering whatever the car does. A new recording drops the
// samples of the one before that were not handed over.
TEST_F(ReplayRecorderTest, AnOpponentsRecorderKeepsThePoseOnly) {
    car->gameObject()->setTag("Untagged");
    Body()->setVelocity({0, 0, 8});
    car->inputs.GasPressed = true;
    car->inputs.SteeringInput = 0.7f;
    recorder->StartNewRecording(0.12f);
    Frames(12);
    ASSERT_EQ(recorder->times.size(), 1u);
    recorder->StartNewRecording(0.12f);
    EXPECT_TRUE(recorder->times.empty()) << "the old samples are gone";
    Frames(40);
    ASSERT_GE(recorder->snapshots.size(), 4u);
    for (const Snapshot& s : recorder->snapshots) {
        EXPECT_EQ(s.velocity, Vector3::zero());
        EXPECT_EQ(s.angularVelocity, Vector3::zero());
        EXPECT_FALSE(s.gasPressed || s.footbrakePressed || s.handbrakePressed || s.refreshed);
        EXPECT_EQ(s.steering, 0.0f);
    }
    EXPECT_GT(recorder->snapshots.back().position.z, recorder->snapshots.front().position.z + 1) << "the pose moves";
    const Snapshot now = recorder->LastSnapshot();
    EXPECT_EQ(now.position, car->transform()->position());
    EXPECT_EQ(now.steering, 0.0f);
}

class ReplayStateUITest : public RaceSlotFixture {
protected:
    ReplayStateUI* ui = nullptr;
    GameObject* pause = nullptr;
    GameObject* play = nullptr;
    TextLabel* title = nullptr;

    /// The replay HUD, hidden until a test shows it.
    void Build() {
        GameObject* hud = GameObject::Create("ReplayState");
        hud->SetActive(false);
        title = hud->AddComponent<TextLabel>();
        pause = GameObject::Create("PAUSE", hud->transform());
        play = GameObject::Create("PLAY", hud->transform());
        ui = hud->AddComponent<ReplayStateUI>();
        ui->pauseReplayButton = pause;
        ui->playReplayButton = play;
    }
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
};

// Shown, the HUD hides both buttons until the start lights are over (5.5 s), then offers pause;
// pausing offers play and cancels the pending call; playing again offers pause.
TEST_F(ReplayStateUITest, ButtonsFollowTheReplayState) {
    struct Row {
        ModeClass mode;
        const char* title;
    } rows[] = {{ModeClass::Training, "REPLAY"}, {ModeClass::LicenseMode, "DEMO"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.title);
        SetMode(row.mode);
        Build();
        ui->gameObject()->SetActive(true);
        EXPECT_EQ(title->text(), row.title);
        EXPECT_FALSE(pause->activeSelf());
        EXPECT_FALSE(play->activeSelf());
        Seconds(5.4f);
        EXPECT_FALSE(pause->activeSelf()) << "not before 5.5 s";
        Seconds(0.2f);
        EXPECT_TRUE(pause->activeSelf());
        EXPECT_FALSE(play->activeSelf());
        Delegates::OnReplayStateChanged.Raise(ReplayState::Paused);
        EXPECT_EQ(title->text(), "PAUSED");
        EXPECT_FALSE(pause->activeSelf());
        EXPECT_TRUE(play->activeSelf());
        Delegates::OnReplayStateChanged.Raise(ReplayState::Playbacking);
        EXPECT_EQ(title->text(), row.title);
        EXPECT_TRUE(pause->activeSelf());
        EXPECT_FALSE(play->activeSelf());
        Object::DestroyImmediate(ui->gameObject());
    }

    // Paused during the start lights: the delayed call is cancelled and play stays offered.
    Build();
    ui->gameObject()->SetActive(true);
    Seconds(2);
    Delegates::OnReplayStateChanged.Raise(ReplayState::Paused);
    Seconds(5);
    EXPECT_FALSE(pause->activeSelf());
    EXPECT_TRUE(play->activeSelf());
    // Hidden: pause shown and play hidden for the next time, and the HUD no longer listens.
    ui->gameObject()->SetActive(false);
    EXPECT_TRUE(pause->activeSelf());
    EXPECT_FALSE(play->activeSelf());
    Delegates::OnReplayStateChanged.Raise(ReplayState::Paused);
    EXPECT_FALSE(play->activeSelf());
    // A button gone with its scene is skipped by the delayed call and by hiding.
    ui->gameObject()->SetActive(true);
    Object::DestroyImmediate(pause);
    play->SetActive(true);
    Seconds(6);
    EXPECT_FALSE(play->activeSelf()) << "the delayed call ran without the pause button";
    ui->gameObject()->SetActive(false);
    // The delayed call dies with the component.
    ui->gameObject()->SetActive(true);
    Object::DestroyImmediate(ui);
    play->SetActive(true);
    Seconds(6);
    EXPECT_TRUE(play->activeSelf());
}

}  // namespace
