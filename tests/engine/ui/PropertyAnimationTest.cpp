/*
 * Steps tweens through simulated frames and compares alpha, position and scale with values
 * computed from the elapsed time. Begin attaches or reuses an animation on an object and takes the
 * current value as its start; the tests then adjust its fields and let frames drive it. A new
 * tween first spends one frame starting, so most tests run Frames(1) before counting seconds.
 * Finish callbacks are observed through Counter, which also notes the animation that
 * PropertyAnimation::current names during the call.
 */
#include <gtest/gtest.h>

#include "engine/ui/AlphaAnimation.h"
#include "engine/ui/PositionAnimation.h"
#include "engine/ui/ScaleAnimation.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace {

class Counter : public Behaviour {
public:
    int calls = 0;
    PropertyAnimation* seen = nullptr;
    // Reads current inside the callback because it is null again once the callbacks are done.
    void Finished() {
        ++calls;
        seen = PropertyAnimation::current;
    }
};

class PropertyAnimationTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        panel = MakePanel("Panel", 0);
        sprite = MakeWidget("Sprite", panel->gameObject(), {}, 100, 100);
    }
    // Frames are 0.02 s; a tween started between frames first moves in the frame after its start.
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
    Panel* panel = nullptr;
    Sprite* sprite = nullptr;
};

// Alpha goes from 0.2 to 1.0 in one second, so halfway it is 0.2 + 0.8 x 0.5 = 0.6.
TEST_F(PropertyAnimationTest, BeginStartsFromTheCurrentValue) {
    sprite->setAlpha(0.2f);
    AlphaAnimation* t = AlphaAnimation::Begin(sprite->gameObject(), 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(t->from, 0.2f);
    Frames(1);  // start
    // Seconds rounds to the nearest whole frame, here 0.5 / 0.02 = 25, so a float quotient
    // slightly below a whole number doesn't lose a frame.
    Seconds(0.5f);
    EXPECT_NEAR(sprite->alpha(), 0.6f, 1e-3f);
    // Now 1.1 s in, past the end. The value stops exactly at the target and the component disables
    // itself.
    Seconds(0.6f);
    EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f);
    EXPECT_FALSE(t->enabled());

    // A second Begin reuses the component and starts from where the first ended.
    sprite->setAlpha(0.5f);
    AlphaAnimation* again = AlphaAnimation::Begin(sprite->gameObject(), 0.5f, 0.0f);
    EXPECT_EQ(again, t);
    EXPECT_FLOAT_EQ(again->from, 0.5f);
    EXPECT_EQ(sprite->gameObject()->GetComponents<AlphaAnimation>().size(), 1u);
}

TEST_F(PropertyAnimationTest, DelayHoldsTheStartValue) {
    GameObject* go = sprite->gameObject();
    PositionAnimation* t = PositionAnimation::Begin(go, 1.0f, {100, 0, 0});
    // Set after Begin but before the first frame, so it is in place when the tween starts.
    t->delay = 0.5f;
    Frames(1);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f);
    Seconds(0.2f);  // 0.1 s past the delay
    EXPECT_NEAR(go->transform()->localPosition().x, 10.0f, 0.01f);
}

// At 1.5 s the tween has reached 100 and come halfway back to 50. At 2.3 s it has turned again at
// 0 and climbed for 0.3 s to 30. It has no end, so it stays enabled.
TEST_F(PropertyAnimationTest, PingPongTurnsAtEachEnd) {
    GameObject* go = sprite->gameObject();
    PositionAnimation* t = PositionAnimation::Begin(go, 1.0f, {100, 0, 0});
    t->style = PropertyAnimation::Style::PingPong;
    Frames(1);
    Seconds(1.5f);
    EXPECT_NEAR(go->transform()->localPosition().x, 50.0f, 0.01f);
    EXPECT_EQ(t->direction(), PropertyAnimation::Direction::Reverse);
    Seconds(0.8f);
    EXPECT_NEAR(go->transform()->localPosition().x, 30.0f, 0.01f);
    EXPECT_EQ(t->direction(), PropertyAnimation::Direction::Forward);
    EXPECT_TRUE(t->enabled());
}

// Scale runs from 1 to 3. After the turn at factor 0.5, 0.3 s in reverse leaves a factor of 0.2,
// so the scale is 1 + 2 x 0.2 = 1.4. Arriving back at the start counts as finishing and fires the
// callback.
TEST_F(PropertyAnimationTest, ReverseFromTheMidpointGoesBackWithoutJumping) {
    Counter* counter = root->AddComponent<Counter>();
    GameObject* go = sprite->gameObject();
    ScaleAnimation* t = ScaleAnimation::Begin(go, 1.0f, {3, 3, 3});
    t->AddOnFinished(BoundCall(counter, &Counter::Finished));
    Frames(1);
    Seconds(0.5f);
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-3f);
    t->PlayReverse();
    EXPECT_NEAR(go->transform()->localScale().x, 2.0f, 1e-3f);  // no jump
    Seconds(0.3f);
    EXPECT_NEAR(go->transform()->localScale().x, 1.4f, 1e-3f);
    // Only 0.2 s were left, so this runs past the start and the scale has to stop at 1.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(counter->seen, t);
    EXPECT_EQ(PropertyAnimation::current, nullptr);
    Seconds(0.5f);
    EXPECT_EQ(counter->calls, 1);  // finished once
}

// Three entries end up in the list: keep, gone and the one-shot. The pass at the end calls keep
// and the one-shot, skips gone because its object was destroyed, and removes only the one-shot,
// which leaves two.
TEST_F(PropertyAnimationTest, FinishCallbacksOneShotAndDestroyedTargets) {
    Counter* keep = root->AddComponent<Counter>();
    GameObject* other = GameObject::Create("Other");
    Counter* gone = other->AddComponent<Counter>();
    int freeCalls = 0;
    AlphaAnimation* t = AlphaAnimation::Begin(sprite->gameObject(), 0.1f, 0.0f);
    t->AddOnFinished(BoundCall(keep, &Counter::Finished));
    t->AddOnFinished(BoundCall(keep, &Counter::Finished));  // duplicates are not added
    t->AddOnFinished(BoundCall(gone, &Counter::Finished));
    BoundCall once([&] { ++freeCalls; });
    // The last argument makes the call one-shot, so the replay below doesn't raise freeCalls
    // again.
    BoundCall::Add(t->onFinished, once, true);
    // Destroyed at once rather than at the end of the frame, so the target is already gone when
    // the tween finishes.
    DestroyImmediate(other);
    Frames(1);
    Seconds(0.2f);
    EXPECT_EQ(keep->calls, 1);
    EXPECT_EQ(freeCalls, 1);
    EXPECT_EQ(t->onFinished.size(), 2u);  // the one-shot removed itself
    // Rewinds first, since the tween is at its end and would otherwise have nothing left to play.
    t->ResetToBeginning();
    t->PlayForward();
    Seconds(0.2f);
    EXPECT_EQ(keep->calls, 2);
    EXPECT_EQ(freeCalls, 1);
}

// Two equal tweens run side by side with the time scale at zero. The one on real time gets halfway
// to 100 in 0.5 s and the other doesn't move.
TEST_F(PropertyAnimationTest, IgnoreTimeScaleRunsWhileTheGameIsFrozen) {
    GameObject* a = sprite->gameObject();
    GameObject* b = MakeWidget("B", panel->gameObject(), {}, 10, 10)->gameObject();
    PositionAnimation* real = PositionAnimation::Begin(a, 1.0f, {100, 0, 0});
    PositionAnimation* scaled = PositionAnimation::Begin(b, 1.0f, {100, 0, 0});
    real->ignoreTimeScale = true;
    scaled->ignoreTimeScale = false;
    Time::setTimeScale(0.0f);
    Frames(1);
    Seconds(0.5f);
    EXPECT_NEAR(a->transform()->localPosition().x, 50.0f, 0.01f);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 0.0f);
    // The time scale is global, so it is put back for later tests.
    Time::setTimeScale(1.0f);
}

// Stopping at 0.3 s leaves the sprite at 30, and a further second changes nothing. Stop is not a
// finish, so the callback waits until the tween is resumed and reaches 100.
TEST_F(PropertyAnimationTest, StopKeepsTheValueAndSkipsCallbacks) {
    Counter* counter = root->AddComponent<Counter>();
    PositionAnimation* t = PositionAnimation::Begin(sprite->gameObject(), 1.0f, {100, 0, 0});
    t->AddOnFinished(BoundCall(counter, &Counter::Finished));
    Frames(1);
    Seconds(0.3f);
    t->Stop();
    Seconds(1.0f);
    EXPECT_NEAR(sprite->transform()->localPosition().x, 30.0f, 0.01f);
    EXPECT_EQ(counter->calls, 0);
    t->PlayForward();  // continues from where it stopped
    Frames(1);
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(sprite->transform()->localPosition().x, 100.0f);
    EXPECT_EQ(counter->calls, 1);
}

// Begin itself applies the target and disables the tween, so no frame is run before the checks.
TEST_F(PropertyAnimationTest, ZeroDurationFinishesAtOnce) {
    PositionAnimation* t = PositionAnimation::Begin(sprite->gameObject(), 0.0f, {40, 0, 0});
    EXPECT_FLOAT_EQ(sprite->transform()->localPosition().x, 40.0f);
    EXPECT_FALSE(t->enabled());
}

// Shape is called directly with the factor, so no frames are needed. The expected values pair up:
// EaseIn and EaseOut add up to 1 at the midpoint (0.2929 + 0.7071), and so do the two bounces
// (0.7656 + 0.2344).
TEST_F(PropertyAnimationTest, MethodsAndCurveShapeTheFactor) {
    using M = PropertyAnimation::Method;
    struct Case {
        M method;
        float atHalf;  // expected shaped value at 0.5
    } cases[] = {{M::Linear, 0.5f}, {M::EaseIn, 0.2929f}, {M::EaseOut, 0.7071f}, {M::EaseInOut, 0.5f},
                 {M::BounceIn, 0.7656f}, {M::BounceOut, 0.2344f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(PropertyAnimation::Shape(c.method, 0.5f, false), c.atHalf, 1e-3f) << static_cast<int>(c.method);
        EXPECT_NEAR(PropertyAnimation::Shape(c.method, 0.0f, false), 0.0f, 1e-4f);
        EXPECT_NEAR(PropertyAnimation::Shape(c.method, 1.0f, false), 1.0f, 1e-4f);
    }
    // At 0.5 EaseInOut equals Linear, so the quarter points are needed to tell them apart: it lags
    // in the first half and leads in the second.
    EXPECT_LT(PropertyAnimation::Shape(M::EaseInOut, 0.25f, false), 0.25f);
    EXPECT_GT(PropertyAnimation::Shape(M::EaseInOut, 0.75f, false), 0.75f);

    // A designer curve that only goes halfway.
    PositionAnimation* t = PositionAnimation::Begin(sprite->gameObject(), 0.2f, {100, 0, 0});
    // The curve ends at 0.5, so the finished tween rests at 50 rather than at its target of 100.
    t->animationCurve = AnimationCurve::Linear(0, 0, 1, 0.5f);
    Frames(1);
    Seconds(0.3f);
    EXPECT_NEAR(sprite->transform()->localPosition().x, 50.0f, 0.01f);
}

}  // namespace
