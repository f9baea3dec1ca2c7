// The tweeners' timelines: reset on enable, the passes, the delayed hides and the periodic play.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ColorAnimation.h"
#include "engine/ui/TextLabel.h"
#include "foundation/AlphaTweener.h"
#include "foundation/ColorTweener.h"
#include "foundation/PositionTweener.h"
#include "foundation/RotationTweener.h"
#include "foundation/ScaleTweener.h"
#include "foundation/TweenSetter.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace {

// Gives each test its own panel to hang widgets on and a way to step time in whole frames. The
// base set-up has to run first, since MakePanel builds on what it prepares.
class TweenerTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        panel = MakePanel("Panel", 0);
    }
    // Frames are 0.02 s; a kit tween begun between frames moves from the frame after the next.
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
    // Pass active as false when the tweener plays on enable: its fields can then be set before the
    // first SetActive(true) starts the pass.
    GameObject* Object(const char* name, bool active = true) {
        GameObject* go = MakeWidget(name, panel->gameObject(), {}, 100, 100)->gameObject();
        if (!active) go->SetActive(false);
        return go;
    }
    float ScaleX(GameObject* go) const { return go->transform()->localScale().x; }
    Panel* panel = nullptr;
};

TEST_F(TweenerTest, EveryEnableSnapsTheScaleToFromAndGrowsAfterTheDelay) {
    GameObject* go = Object("Pop", false);
    auto* t = go->AddComponent<ScaleTweener>();
    t->from = {0, 0, 0};
    t->to = {1, 1, 1};
    t->duration = 0.5f;
    t->delay = 0.2f;
    // The second round repeats the whole cycle on the same object, so a tweener that snapped to
    // from only on its first enable would fail there.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        go->SetActive(true);
        EXPECT_FLOAT_EQ(ScaleX(go), 0.0f) << "snaps to from at once";
        Seconds(0.2f);
        EXPECT_FLOAT_EQ(ScaleX(go), 0.0f) << "holds during the delay";
        // 0.27 s past the delay is about half of the 0.5 s pass (0.27 / 0.5 = 0.54). The margin of
        // 0.05 takes in that difference and the frames lost at the start.
        Seconds(0.27f);
        EXPECT_NEAR(ScaleX(go), 0.5f, 0.05f);
        Seconds(0.3f);
        EXPECT_FLOAT_EQ(ScaleX(go), 1.0f);
        go->SetActive(false);
        EXPECT_FLOAT_EQ(ScaleX(go), 0.0f) << "disabling resets the scale";
    }
}

TEST_F(TweenerTest, AlphaPlayOncePlaysTheFirstEnableOnly) {
    struct Row {
        bool playOnce;
        float afterDisable;  // opacity once the object is deactivated after the first pass
        float afterReenable;  // right after it is shown again
    };
    // Without playOnce, disabling puts the opacity back to 0 and the next enable fades in again.
    // With it, the finished opacity of 1 survives both the disable and the new enable.
    for (const Row& row : {Row{false, 0.0f, 0.0f}, Row{true, 1.0f, 1.0f}}) {
        SCOPED_TRACE(row.playOnce);
        GameObject* go = Object("Fade", false);
        auto* t = go->AddComponent<AlphaTweener>();
        t->playOnce = row.playOnce;
        t->duration = 0.3f;
        Widget* w = go->GetComponent<Widget>();
        go->SetActive(true);
        EXPECT_FLOAT_EQ(w->alpha(), 0.0f);
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(w->alpha(), 1.0f);
        go->SetActive(false);
        EXPECT_FLOAT_EQ(w->alpha(), row.afterDisable);
        go->SetActive(true);
        EXPECT_FLOAT_EQ(w->alpha(), row.afterReenable);
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(w->alpha(), 1.0f);
    }
}

TEST_F(TweenerTest, ReverseMinusOneWaitsTheOwnDelayAndZeroStartsAtOnce) {
    struct Row {
        float m_delay;
        bool movedAfterAQuarter;
    };
    // After 0.25 s the -1 row is still inside the tweener's own 0.5 s delay and stands at 100. A
    // delay of 0 has covered about a quarter of the way, and 0.1 about 15 units, so both are below
    // 99.
    for (const Row& row : {Row{-1.0f, false}, Row{0.0f, true}, Row{0.1f, true}}) {
        SCOPED_TRACE(row.m_delay);
        GameObject* go = Object("Slide");
        auto* t = go->AddComponent<PositionTweener>();
        t->manual = true;
        t->from = {0, 0, 0};
        t->to = {100, 0, 0};
        t->duration = 1.0f;
        t->delay = 0.5f;
        // A reverse pass runs from to back to from, so the object is first placed at the end
        // position.
        go->transform()->setLocalPosition(t->to);
        t->Reverse(row.m_delay);
        Seconds(0.25f);
        EXPECT_EQ(go->transform()->localPosition().x < 99.0f, row.movedAfterAQuarter);
        Seconds(2.0f);
        EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0.0f);
        DestroyImmediate(go);
    }
}

TEST_F(TweenerTest, ScaleTweenWithHideDeactivatesAfterDurationPlusDelayUnlessTweenedAgain) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        GameObject* go = Object("Hint");
        auto* t = go->AddComponent<ScaleTweener>();
        t->manual = true;
        t->from = {0.5f, 0.5f, 0.5f};
        t->to = {2, 2, 2};
        t->duration = 0.3f;
        t->delay = 0.1f;
        // The hide is due at 0.3 + 0.1 = 0.4 s, and the checks at 0.36 s and 0.44 s stand on
        // either side of it. In the second round the Tween(false) at 0.2 s drops the pending hide,
        // so the object is still active at 0.44 s.
        t->Tween(true);
        Seconds(0.2f);
        if (cancel) t->Tween(false);
        Seconds(0.16f);
        EXPECT_TRUE(go->activeSelf()) << "0.36 s";
        Seconds(0.08f);
        EXPECT_EQ(go->activeSelf(), cancel) << "0.44 s";
        if (!cancel) EXPECT_FLOAT_EQ(ScaleX(go), 0.5f) << "hidden at from";
        DestroyImmediate(go);
    }
}

// Every tweener hides after duration + its own delay + hideDelay, whatever delay the reverse uses.
TEST_F(TweenerTest, ReverseAndHideTimesTheHideWithTheOwnDelay) {
    using Setup = std::function<void(GameObject*)>;
    // Takes the common base, so one set of timings serves all five kinds. With these values the
    // hide falls at 1.0 + 0.2 + 0.5 = 1.7 s. Counting the reverse's delay of 0 in place of the own
    // delay would hide at 1.5 s, before the check at 1.66 s.
    auto common = [](KelTweener* t) {
        t->manual = true;
        t->duration = 1.0f;
        t->delay = 0.2f;
    };
    // Each entry adds its own concrete tweener and starts the reverse at once. The lambdas hold
    // common by reference, so the list must not outlive it.
    const std::vector<std::pair<const char*, Setup>> kinds = {
        {"alpha", [&](GameObject* g) { auto* t = g->AddComponent<AlphaTweener>(); common(t); t->ReverseAndHide(0, 0.5f); }},
        {"colour", [&](GameObject* g) { auto* t = g->AddComponent<ColorTweener>(); common(t); t->ReverseAndHide(0, 0.5f); }},
        {"position", [&](GameObject* g) { auto* t = g->AddComponent<PositionTweener>(); common(t); t->ReverseAndHide(0, 0.5f); }},
        {"rotation", [&](GameObject* g) { auto* t = g->AddComponent<RotationTweener>(); common(t); t->ReverseAndHide(0, 0.5f); }},
        {"scale", [&](GameObject* g) { auto* t = g->AddComponent<ScaleTweener>(); common(t); t->ReverseAndHide(0, 0.5f); }},
    };
    for (const auto& [name, setup] : kinds) {
        SCOPED_TRACE(name);
        GameObject* go = Object(name);
        setup(go);
        Seconds(1.66f);
        EXPECT_TRUE(go->activeSelf());
        Seconds(0.06f);
        EXPECT_FALSE(go->activeSelf()) << "1.7 s";
        DestroyImmediate(go);
    }
}

// timer 2, PingPong: every 2 s the pass plays back once, then forward in PingPong again. A second
// Tween while the routine runs starts no second routine (one started at 3 s would play the pass
// back at 5 s).
TEST_F(TweenerTest, PeriodicColourPlayTogglesEveryTimerSecondsWithOneRoutine) {
    GameObject* go = Object("Glow");
    Widget* w = go->GetComponent<Widget>();
    auto* t = go->AddComponent<ColorTweener>();
    t->manual = true;
    t->from = Color::black();
    t->to = Color::white();
    t->duration = 0.8f;
    t->timer = 2.0f;
    t->style = PropertyAnimation::Style::PingPong;
    t->ResetVals();
    t->Tween();
    // Taken right after Tween, so the times below count from the start of the periodic routine.
    const float t0 = Time::time();
    ColorAnimation* a = t->tweener.get();
    ASSERT_NE(a, nullptr);
    // Steps only the frames still missing to reach the given time after t0, which keeps rounding
    // from adding up over the calls. The times therefore have to rise from one call to the next.
    auto runningAt = [&](float time) {
        Seconds(t0 + time - Time::time());
        return a->enabled();
    };
    EXPECT_TRUE(runningAt(1.9f)) << "ping-pongs until the first period";
    // The playback lasts 0.8 s, so one begun at 2 s is over by 2.8 s. An animation that has
    // finished disables itself, which is what runningAt reads.
    EXPECT_FALSE(runningAt(2.9f)) << "played back once at 2 s and stopped";
    EXPECT_EQ(w->color(), Color::black()) << "back at from";
    t->Tween();  // again at 3 s, while the routine runs
    EXPECT_TRUE(runningAt(4.3f));
    EXPECT_EQ(a->style, PropertyAnimation::Style::PingPong);
    // A playback begun near 5 s would be over about 0.8 s later, so a second routine would show
    // here as a stopped animation.
    EXPECT_TRUE(runningAt(5.9f)) << "no second routine played it back at 5 s";
    EXPECT_FALSE(runningAt(7.0f)) << "back once more at 6 s";
    EXPECT_TRUE(runningAt(8.3f)) << "forward again at 8 s";
}

TEST_F(TweenerTest, APassKeepsTheFinishListItStartedWith) {
    GameObject* go = Object("Done");
    auto* t = go->AddComponent<ScaleTweener>();
    t->manual = true;
    t->to = {2, 2, 2};
    t->duration = 0.2f;
    int finished = 0, adHoc = 0;
    t->onFinish.emplace_back([&] { ++finished; });
    t->Tween();
    // Clearing the list while the pass runs must not silence it: the callbacks were copied when
    // Tween started.
    t->onFinish.clear();
    Seconds(0.4f);
    EXPECT_EQ(finished, 1) << "the running pass kept its copy";
    // The target, duration and callback belong to this pass alone. The scale ends at 3 while the
    // field to keeps 2 for the next ordinary Tween.
    t->NewTween({3, 3, 3}, 0.2f, 0.0f, PropertyAnimation::Style::Once, [&] { ++adHoc; });
    Seconds(0.4f);
    EXPECT_EQ(adHoc, 1);
    EXPECT_FLOAT_EQ(ScaleX(go), 3.0f);
    EXPECT_EQ(t->to, Vector3(2, 2, 2)) << "an ad-hoc pass leaves the fields alone";
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenerTest, ColourTweenerDrivesALightWithoutAWidget) {
    GameObject* go = GameObject::Create("Lamp");
    Light* light = go->AddComponent<Light>();
    auto* t = go->AddComponent<ColorTweener>();
    t->manual = true;
    t->from = Color::black();
    t->to = Color{1, 0.5f, 0, 1};
    t->duration = 1.0f;
    t->ResetVals();
    EXPECT_EQ(light->color, Color::black());
    t->Tween();
    // Red runs from 0 to 1 over one second, so its value is the progress of the pass itself, about
    // 0.5 here.
    Seconds(0.52f);
    EXPECT_NEAR(light->color.r, 0.5f, 0.05f);
    Seconds(1.0f);
    EXPECT_EQ(light->color, t->to);
}

TEST_F(TweenerTest, AlphaTweenerFadesARenderersMaterialKeepingItsColour) {
    GameObject* go = GameObject::Create("Glass");
    auto* r = go->AddComponent<MeshRenderer>();
    // The three colour parts differ from one another and from 1, so a fade that wrote a whole
    // colour instead of the alpha would show in the comparison below.
    r->setSharedMaterial(MakeMaterial("Standard", Color{0.2f, 0.4f, 0.6f, 1}));
    auto* t = go->AddComponent<AlphaTweener>();
    t->manual = true;
    t->duration = 1.0f;
    t->Tween();
    // The tweener has to hold the very material the renderer draws with; fading another copy would
    // change nothing on screen. This is an assertion because the next lines dereference it.
    ASSERT_EQ(t->mMat, r->material());
    EXPECT_FLOAT_EQ(t->mMat->color().a, 0.0f);
    Seconds(0.52f);
    EXPECT_NEAR(t->mMat->color().a, 0.5f, 0.05f);
    Seconds(1.0f);
    EXPECT_EQ(t->mMat->color(), (Color{0.2f, 0.4f, 0.6f, 1}));
    t->Reverse(0);
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(t->mMat->color().a, 0.0f);
}

TEST_F(TweenerTest, RotationResetPutsTheWorldRotationAtFrom) {
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->setLocalEulerAngles({0, 0, 30});
    GameObject* go = GameObject::Create("Dial", parent->transform());
    auto* t = go->AddComponent<RotationTweener>();
    t->manual = true;
    t->from = {0, 0, 90};
    t->ResetVals();
    EXPECT_NEAR(go->transform()->eulerAngles().z, 90.0f, 0.01f);
    // The parent adds 30 degrees, so a world angle of 90 needs a local angle of 60. Writing from
    // into the local rotation would give 120 in the world.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 60.0f, 0.01f);
}

TEST_F(TweenerTest, TweenSetterPutsItsDefaultTextOnItsActiveLabels) {
    for (const std::string text : {"GO", ""}) {
        SCOPED_TRACE(text);
        // Kept inactive until the labels and the setter's text are in place, so that the setter
        // meets a complete tree when it is enabled.
        GameObject* top = Object("Setter", false);
        auto* a = MakeWidget<TextLabel>("A", top, {}, 100, 40);
        // Nested under A rather than under the top, so labels deeper than the direct children have
        // to be found too.
        auto* b = MakeWidget<TextLabel>("B", a->gameObject(), {}, 100, 40);
        auto* hidden = MakeWidget<TextLabel>("Hidden", top, {}, 100, 40);
        hidden->gameObject()->SetActive(false);
        for (TextLabel* l : {a, b, hidden}) {
            l->setText("old");
            l->setFontSize(30);
        }
        auto* setter = top->AddComponent<TweenSetter>();
        setter->defaultText = text;
        top->SetActive(true);
        // An empty default text means leave the labels alone, not blank them.
        const std::string shown = text.empty() ? "old" : text;
        EXPECT_EQ(a->text(), shown);
        EXPECT_EQ(b->text(), shown);
        EXPECT_EQ(hidden->text(), "old") << "inactive labels are not collected";
        EXPECT_EQ(a->fontSize(), 30);
        setter->SetText("BIG", 50);
        EXPECT_EQ(b->fontSize(), 50);
        DestroyImmediate(top);
    }
}

}  // namespace
