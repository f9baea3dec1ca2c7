#include <vector>

#include "foundation/Delegates.h"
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
    EXPECT_EQ(raised, std::vector<ReplayState>{ReplayState::PlaybackFinished});
    EXPECT_EQ(replayer->state, ReplayState::Aborted);  // the car is held on the last sample
    Vector3 held;
    stepper->after = [&] { held = car->transform()->position(); };
    Frames(3);
    EXPECT_EQ(held, poses.back().position);
    Delegates::OnReplayStateChanged.Unsubscribe(&key);
}

TEST_F(ReplayRecorderTest, EmptyRunAppliesNothing) {
    player->demo = true;
    player->Initialize();
    replayer->Prepare(ReplayData());
    player->StartReplay();
    const Vector3 at{5, 0.6f, 5};
    car->transform()->setPosition(at);
    int raised = 0;
    Delegates::OnReplayStateChanged.Subscribe(&raised, [&](ReplayState) { ++raised; });
    Vector3 seen;
    stepper->after = [&] { seen = car->transform()->position(); };
    Frames(3);
    EXPECT_LT(Vector3::Distance(seen, at), 0.1f);
    EXPECT_EQ(raised, 0);
    Delegates::OnReplayStateChanged.Unsubscribe(&raised);
}

}  // namespace
