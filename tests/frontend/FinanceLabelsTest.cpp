// The menu's money and gold labels roll to the player's balance after a change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WidgetTools.h"
#include "foundation/AudioController.h"
#include "foundation/Delegates.h"
#include "foundation/PlayUISound.h"
#include "frontend/FinanceGold.h"
#include "frontend/FinanceMoney.h"
#include "race/GameManager.h"
#include "scenes/AudioBuilder.h"
#include "scenes/GameContent.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/race/ManagerFixture.h"

namespace {

/// The label's amount (its text without separators).
long Amount(const TextLabel* l) {
    // Keeps the digit characters and drops the rest, so "5,000" gives 5000 and a minus sign would
    // be lost. A label with no digits gives -1, so a blank label can't pass for one that shows 0.
    std::string digits;
    for (char c : l->text())
        if (c >= '0' && c <= '9') digits += c;
    return digits.empty() ? -1 : std::stol(digits);
}

class FinanceLabelsTest : public EngineFixture {
protected:
    TestDataDirectory data;
    GameManager* gm = nullptr;
    AudioController* audio = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        gm = CreateManagerWithShippedContent();
        audio = AudioBuilder::Build(AudioBuilder::Music::Menu);
        Frames(1);
        gm->options.soundFx = true;  // the coins are a sound effect
        ASSERT_TRUE(gm->Ready());
        // Equal sets the balance instead of adding to it, so the tests start from 5,000 money and
        // 20 gold whatever the fresh profile holds.
        gm->UpdateMoney(5000, PriceType::Money, Operation::Equal);
        gm->UpdateMoney(20, PriceType::Gold, Operation::Equal);
    }
    void TearDown() override {
        // The gold test's player writes to a vector local to that test, so it has to go before
        // anything else can play a sound through it.
        WidgetTools::SetSoundPlayer(nullptr);
        GameContent::ResetState();
        EngineFixture::TearDown();
    }
    // A frame is 0.02 s. Adding 0.5 before the cast rounds to the nearest frame, because the
    // division can land just under a whole number; 1.2 s gives 60 frames.
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
    template <class T>
    T* LabelWith(const char* name) {
        GameObject* go = GameObject::Create(name);
        // The label goes on before T, because the tests expect T to have its label and text as
        // soon as it is added.
        go->AddComponent<TextLabel>();
        return go->AddComponent<T>();
    }
    /// The amounts shown frame by frame for `seconds`.
    std::vector<long> Watch(const TextLabel* l, float seconds) {
        // One sample follows each frame, so seen[i] is the amount after i + 1 frames.
        std::vector<long> seen;
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) {
            Frames(1);
            seen.push_back(Amount(l));
        }
        return seen;
    }
};

// A gain rolls up 0.5 s after it with the coin sound; a purchase rolls down.
TEST_F(FinanceLabelsTest, MoneyRollsHalfASecondAfterTheChange) {
    auto* money = LabelWith<FinanceMoney>("Money");
    TextLabel* label = money->label.get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "5,000");
    EXPECT_EQ(FinanceMoney::Instance, money);
    struct Row {
        int amount;
        Operation op;
        long to;
    };
    // The rows share one label and run in order: 5000 + 3000 = 8000, then 8000 - 6000 = 2000.
    for (const Row& r : {Row{3000, Operation::Add, 8000}, Row{6000, Operation::Sub, 2000}}) {
        SCOPED_TRACE(r.to);
        const long from = Amount(label);
        gm->UpdateMoney(r.amount, PriceType::Money, r.op);
        // 0.46 s is 23 frames, just short of the delay. The next 5 frames cross it, and the 27
        // after them end at 1.1 s, past the end of the roll.
        std::vector<long> waited = Watch(label, 0.46f);
        for (long v : waited) EXPECT_EQ(v, from);
        EXPECT_FALSE(audio->coin->isPlaying()) << "the coins sound with the roll";
        std::vector<long> rolled = Watch(label, 0.1f);
        EXPECT_TRUE(audio->coin->isPlaying());
        for (long v : Watch(label, 0.54f)) rolled.push_back(v);
        EXPECT_EQ(rolled.back(), r.to);
        int between = 0;
        for (size_t i = 1; i < rolled.size(); ++i) {
            // Neighbouring samples may be equal, but a gain must not step back and a purchase must
            // not step up.
            if (r.to > from) EXPECT_GE(rolled[i], rolled[i - 1]);
            else EXPECT_LE(rolled[i], rolled[i - 1]);
            // Counts the samples strictly between the two balances; a label that jumped straight
            // to the new amount would leave this at 0.
            if (rolled[i] != from && rolled[i] != r.to) ++between;
        }
        EXPECT_GE(between, 15) << "rolls over about 0.5 s";
        EXPECT_EQ(money->money, r.to);
    }
    gm->UpdateMoney(1, PriceType::Gold, Operation::Add);
    Seconds(1.2f);
    EXPECT_EQ(Amount(label), 2000) << "gold changes leave the money label";
}

TEST_F(FinanceLabelsTest, GoldRollsAfterATenthWithItsOwnSound) {
    std::vector<float> played;
    WidgetTools::SetSoundPlayer([&](const std::shared_ptr<AudioClip>&, float v, float) { played.push_back(v); });
    GameObject* go = GameObject::Create("Gold");
    // Built inactive so that the label and the sound are both in place when FinanceGold wakes.
    go->SetActive(false);
    TextLabel* label = go->AddComponent<TextLabel>();
    auto* sound = go->AddComponent<PlayUISound>();
    // The clip is a single raw byte, enough for a non-null pointer that the player above ignores.
    // The deleter casts it back so that delete[] matches the new char[1].
    sound->audioClip = std::shared_ptr<AudioClip>(reinterpret_cast<AudioClip*>(new char[1]),
                                                  [](AudioClip* p) { delete[] reinterpret_cast<char*>(p); });
    auto* gold = go->AddComponent<FinanceGold>();
    go->SetActive(true);
    EXPECT_EQ(label->text(), "20");
    gm->UpdateMoney(400, PriceType::Gold, Operation::Add);
    Seconds(0.08f);
    EXPECT_EQ(label->text(), "20");
    std::vector<long> rolled = Watch(label, 0.6f);
    // Index 3 is the eighth frame after the change, 0.16 s in, so the roll has begun and is not
    // yet done.
    EXPECT_GT(rolled[3], 20);
    EXPECT_LT(rolled[3], 420);
    EXPECT_EQ(rolled.back(), 420);
    EXPECT_EQ(gold->Gold, 420);
    EXPECT_EQ(played.size(), 1u);
    gm->options.uiSound = false;
    gm->UpdateMoney(10, PriceType::Gold, Operation::Sub);
    Seconds(0.8f);
    EXPECT_EQ(label->text(), "410");
    EXPECT_EQ(played.size(), 1u) << "UI sounds off";
}

TEST_F(FinanceLabelsTest, WithoutTheManagerTheLabelsShowZeroAndDoNotListen) {
    gm->UpdateMoney(900, PriceType::Money, Operation::Equal);
    // Destroyed at once, not at the end of a frame, so the labels made below already find no
    // manager.
    Object::DestroyImmediate(gm->gameObject());
    ASSERT_EQ(GameManager::Instance, nullptr);
    const size_t listeners = Delegates::OnFinanceChanged.count();
    auto* money = LabelWith<FinanceMoney>("Money");
    auto* gold = LabelWith<FinanceGold>("Gold");
    EXPECT_EQ(money->label->text(), "0");
    EXPECT_EQ(gold->label->text(), "0");
    EXPECT_EQ(Delegates::OnFinanceChanged.count(), listeners);
    // Raised by hand, since no manager is left to do it; the wait after it outlasts both the delay
    // and the roll.
    Delegates::OnFinanceChanged.Raise(PriceType::Money);
    Seconds(1.2f);
    EXPECT_EQ(money->label->text(), "0");
}

}  // namespace
