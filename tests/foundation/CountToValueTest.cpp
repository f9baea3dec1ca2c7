// The counting label: its timeline, its counter sound and every way its count can end.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/TextLabel.h"
#include "foundation/AudioController.h"
#include "foundation/CountToValue.h"
#include "foundation/GoToValueInTime.h"
#include "scenes/AudioBuilder.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

// Puts the counter and its label on one object, next to a menu audio controller whose counter
// source makes the sound observable. The label starts as "before", so an untouched text can be
// told from a written one.
class CountToValueTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        audio = AudioBuilder::Build(AudioBuilder::Music::Menu);
        Frames(1);  // the manager becomes the instance when it starts
        GameObject* go = GameObject::Create("Earned");
        label = go->AddComponent<TextLabel>();
        counter = go->AddComponent<CountToValue>();
        counter->label = label;
        label->setText("before");
    }
    // Turns seconds into whole frames of 0.02 s. The added 0.5 rounds to the nearest frame, so a
    // quotient just under 14 for 0.28 s still runs 14 frames and not 13.
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
    /// The label's value (the text without its separators).
    long Shown() const {
        // Keeps the digits alone, so "2,500" reads as 2500. A text without digits, such as
        // "before", gives -1, because std::stol would throw on an empty string.
        std::string digits;
        for (char c : label->text())
            if (c >= '0' && c <= '9') digits += c;
        return digits.empty() ? -1 : std::stol(digits);
    }
    /// The counter's own sound source plays (its tick repeats while the number climbs).
    bool CounterSounds() const { return audio->counter->isPlaying(); }
    AudioController* audio = nullptr;
    TextLabel* label = nullptr;
    CountToValue* counter = nullptr;
};

TEST_F(CountToValueTest, CountsFromZeroAfterTheDelayWithTheSoundOnlyWhileClimbing) {
    counter->StartCounting(2500, 0.3f, &CountToValue::Currency);
    // 14 frames, one short of the 0.3 s delay; the next 0.04 s ends at 0.32 s, just inside the
    // climb.
    Seconds(0.28f);
    EXPECT_EQ(label->text(), "before");
    EXPECT_FALSE(CounterSounds());
    Seconds(0.04f);
    EXPECT_LT(Shown(), 100) << "the first frame of the count shows about 0: " << label->text();
    EXPECT_TRUE(CounterSounds());
    long last = Shown();
    for (int i = 0; i < 60; ++i) {  // 1.2 s of the 1.5 s climb
        Frames(1);
        EXPECT_GE(Shown(), last);
        last = Shown();
        EXPECT_TRUE(CounterSounds());
    }
    // With 1.2 s of 1.5 s gone, a steady climb would stand near 2,000; the wide bounds leave the
    // exact curve open.
    EXPECT_GT(last, 1500);
    EXPECT_LT(last, 2500);
    Seconds(0.4f);
    EXPECT_EQ(label->text(), "2,500");
    EXPECT_EQ(counter->score, 2500);
    EXPECT_FALSE(CounterSounds());
}

TEST_F(CountToValueTest, ATargetOfZeroKeepsTheLabelAndStaysSilent) {
    // The old score gives the last check its meaning: a final 0 must have been written by
    // StartCounting, not left over.
    counter->score = 40;
    counter->StartCounting(0, 0.0f, nullptr);
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        EXPECT_FALSE(CounterSounds());
    }
    EXPECT_EQ(label->text(), "before");
    EXPECT_EQ(counter->score, 0);
}

// However the count's routine ends midway, the label keeps its intermediate value and the
// counter sound is off.
TEST_F(CountToValueTest, EveryEarlyExitSilencesTheCounter) {
    // Destroying has to be the last entry, because the label and the counter go with their object
    // and no later exit could use them.
    const std::vector<std::pair<const char*, std::function<void(CountToValue*)>>> exits = {
        {"Stop", [](CountToValue* c) { c->Stop(); }},
        {"routines stopped", [](CountToValue* c) { c->StopAllCoroutines(); }},
        {"deactivated", [](CountToValue* c) { c->gameObject()->SetActive(false); }},
        {"disabled", [](CountToValue* c) { c->setEnabled(false); }},
        {"destroyed", [](CountToValue* c) { Object::Destroy(c->gameObject()); }},
    };
    for (const auto& [name, exit] : exits) {
        SCOPED_TRACE(name);
        counter->StartCounting(10000, 0.0f, &CountToValue::Currency);
        Seconds(0.6f);
        // If the sound were not on here, the silence after the exit would prove nothing.
        ASSERT_TRUE(CounterSounds());
        const std::string midway = label->text();
        exit(counter);
        Frames(2);
        EXPECT_FALSE(CounterSounds());
        if (std::string(name) == "destroyed") break;
        EXPECT_EQ(label->text(), midway);
        EXPECT_GT(Shown(), 0);
        EXPECT_LT(Shown(), 10000);
        // Long enough for the count to have reached 10,000 had it kept running.
        Seconds(1.5f);
        EXPECT_EQ(label->text(), midway) << "the count does not go on";
        // Undoes both kinds of switching off, whichever exit was used, so that the next one starts
        // from an active, enabled counter.
        counter->gameObject()->SetActive(true);
        counter->setEnabled(true);
        label->setText("before");
    }
}

TEST_F(CountToValueTest, SetValueShowsAfterFourTenthsOnlyWhileActive) {
    counter->SetValue(700, &CountToValue::Currency);
    Seconds(0.36f);
    EXPECT_EQ(label->text(), "before");
    Seconds(0.06f);
    EXPECT_EQ(label->text(), "700");
    EXPECT_EQ(counter->score, 0) << "no count";

    label->setText("before");
    counter->SetValue(800, &CountToValue::Currency);
    Seconds(0.2f);
    counter->gameObject()->SetActive(false);
    label->setText("before");  // enabling showed the score; start from a known text
    Seconds(0.4f);
    EXPECT_EQ(label->text(), "before") << "deactivated within the 0.4 s";

    counter->SetValue(900, &CountToValue::Currency);
    EXPECT_EQ(label->text(), "900") << "inactive: at once";
}

TEST_F(CountToValueTest, ValuesOutside32BitsLeaveTheLabel) {
    // An inactive object gets its text at once, so "before" means the value was refused, not
    // delayed. 5,000,000,000 is above 2,147,483,647, the largest 32-bit int, and 2,000,000,000 is
    // below it.
    counter->gameObject()->SetActive(false);
    counter->SetValue(5'000'000'000LL, &CountToValue::Currency);
    EXPECT_EQ(label->text(), "before");
    counter->SetValue(2'000'000'000LL, &CountToValue::Currency);
    EXPECT_EQ(label->text(), "2,000,000,000");
}

TEST_F(CountToValueTest, GoToValueInTimeBlendsOverItsTimeAndHolds) {
    auto* v = GameObject::Create("Lerp")->AddComponent<GoToValueInTime>();
    Seconds(5.0f);
    EXPECT_NEAR(v->actualLerpValue, 300.0f, 2.0f);
    // At 11 s the comparison is exact, where mid-blend has a tolerance of 2: the value must settle
    // on its end, not stop a step short.
    Seconds(6.0f);
    EXPECT_FLOAT_EQ(v->actualLerpValue, 500.0f);
}

}  // namespace
