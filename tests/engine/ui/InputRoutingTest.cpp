#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIEventListener.h"
#include "tests/engine/ui/UIFixture.h"

namespace {
using Phase = UITouchEvent::Phase;

/// Records the notifications its object receives.
class Recorder : public Behaviour, public UIEventReceiver {
public:
    std::vector<std::string> log;
    Vector2 dragEndTotal;
    void OnPress(bool p) override { log.push_back(p ? "press" : "release"); }
    void OnClick() override { log.push_back("click"); }
    void OnDragStart() override { log.push_back("dragstart"); }
    void OnDrag(Vector2) override { log.push_back("drag"); }
    void OnDragEnd() override {
        log.push_back("dragend");
        dragEndTotal = UICamera::currentTouch->totalDelta;
    }
    int Count(const std::string& e) const { return static_cast<int>(std::count(log.begin(), log.end(), e)); }
};

class InputRoutingTest : public UIFixture {
protected:
    Recorder* Button(const char* name, UIPanel* panel, Vector3 pos, int depth, int size = 200) {
        UISprite* s = MakeWidget(name, panel->gameObject(), pos, size, size, depth);
        AddCollider(s);
        return s->gameObject()->AddComponent<Recorder>();
    }
};

TEST_F(InputRoutingTest, HigherPanelWinsOverDeeperWidgetAndClippedPartsAreNotHit) {
    UIPanel* low = MakePanel("Low", 1);
    UIPanel* high = MakePanel("High", 2);
    Recorder* under = Button("Under", low, {0, 0, 0}, 50);  // deep widget, low panel
    Recorder* over = Button("Over", high, {50, 0, 0}, 0);
    EXPECT_EQ(UICamera::Raycast({960 + 20, 540}), over->gameObject());
    EXPECT_EQ(UICamera::Raycast({960 - 80, 540}), under->gameObject());  // only "Under" there

    // Clip the high panel to a box around x > 40: its button is not hit left of that.
    high->clipping = UIPanel::Clipping::SoftClip;
    high->setBaseClipRegion({100, 0, 120, 400});
    EXPECT_EQ(UICamera::Raycast({960 + 20, 540}), under->gameObject());
    EXPECT_EQ(UICamera::Raycast({960 + 60, 540}), over->gameObject());

    // Inside one panel the deeper widget wins; a disabled collider is not hit.
    Recorder* top = Button("Top", low, {0, 0, 0}, 60);
    EXPECT_EQ(UICamera::Raycast({960 - 80, 540}), top->gameObject());
    top->GetComponent<UICollider>()->setEnabled(false);
    EXPECT_EQ(UICamera::Raycast({960 - 80, 540}), under->gameObject());
}

TEST_F(InputRoutingTest, SeveralTouchesPressDifferentObjectsAtOnce) {
    UIPanel* panel = MakePanel("Panel", 0);
    Recorder* gas = Button("Gas", panel, {300, 0, 0}, 0);
    Recorder* left = Button("Left", panel, {-300, 0, 0}, 0);
    Touch(1, Phase::Began, 300, 0);
    Touch(2, Phase::Began, -300, 0);
    Frames(1);
    EXPECT_TRUE(UICamera::IsPressed(gas->gameObject()));
    EXPECT_TRUE(UICamera::IsPressed(left->gameObject()));
    EXPECT_EQ(UICamera::touchCount(), 2);
    Touch(2, Phase::Ended, -300, 0);
    Frames(1);
    EXPECT_TRUE(UICamera::IsPressed(gas->gameObject()));
    EXPECT_FALSE(UICamera::IsPressed(left->gameObject()));
    EXPECT_EQ(left->log, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_EQ(gas->log, (std::vector<std::string>{"press"}));
    Touch(1, Phase::Moved, 305, 5);  // small wobble: still a click
    Touch(1, Phase::Ended, 305, 5);
    Frames(1);
    EXPECT_EQ(gas->Count("click"), 1);
    EXPECT_EQ(UICamera::touchCount(), 0);
}

TEST_F(InputRoutingTest, NoClickAfterADragAndDragEndCarriesTheTotal) {
    UIPanel* panel = MakePanel("Panel", 0);
    Recorder* r = Button("Switch", panel, {0, 0, 0}, 0, 400);
    int globalClicks = 0;
    UICamera::onClick.Subscribe(&globalClicks, [&](GameObject*) { ++globalClicks; });
    Touch(0, Phase::Began, 0, 0);
    Touch(0, Phase::Moved, 30, 0);  // below the 40 px threshold
    Touch(0, Phase::Moved, 70, 10);
    Touch(0, Phase::Moved, 60, 10);
    Touch(0, Phase::Ended, 60, 10);  // released over the same object
    Frames(1);
    EXPECT_EQ(r->log, (std::vector<std::string>{"press", "dragstart", "drag", "drag", "dragend", "release"}));
    EXPECT_EQ(r->dragEndTotal, Vector2(60, 10));
    EXPECT_EQ(globalClicks, 0);

    // A press released elsewhere is no click either; a plain tap is, and the global event
    // carries the clicked object.
    GameObject* clicked = nullptr;
    UICamera::onClick.Subscribe(&clicked, [&](GameObject* go) { clicked = go; });
    Touch(0, Phase::Began, 0, 0);
    Touch(0, Phase::Ended, 600, 0);
    Touch(0, Phase::Began, 0, 0);
    Touch(0, Phase::Ended, 0, 0);
    Frames(1);
    EXPECT_EQ(r->Count("click"), 1);
    EXPECT_EQ(globalClicks, 1);
    EXPECT_EQ(clicked, r->gameObject());
}

TEST_F(InputRoutingTest, ButtonClickListsDisabledStateAndListeners) {
    UIPanel* panel = MakePanel("Panel", 0);
    UISprite* s = MakeWidget("Button", panel->gameObject(), {}, 200, 100);
    AddCollider(s);
    UIButton* b = s->gameObject()->AddComponent<UIButton>();
    int clicks = 0;
    UIButton* seen = nullptr;
    EventDelegate::Add(b->onClick, EventDelegate([&] {
                           ++clicks;
                           seen = UIButton::current;
                       }));
    bool listenerPressed = false;
    UIEventListener::Get(s->gameObject())->onPress = [&](GameObject*, bool p) { listenerPressed = p; };

    Touch(0, Phase::Began, 0, 0);
    Frames(1);
    EXPECT_TRUE(listenerPressed);
    EXPECT_EQ(b->state(), UIButtonColor::State::Pressed);
    Touch(0, Phase::Ended, 0, 0);
    Frames(20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, b);
    EXPECT_EQ(s->color(), Color::white());  // back to its normal colour

    b->setIsEnabled(false);
    Frames(20);
    EXPECT_EQ(s->color(), b->disabledColor);
    Touch(0, Phase::Began, 0, 0);
    Touch(0, Phase::Ended, 0, 0);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    b->setIsEnabled(true);
    Frames(20);
    EXPECT_EQ(s->color(), Color::white());

    // A disabled behaviour hears nothing; others on the object still do.
    b->setEnabled(false);
    Touch(0, Phase::Began, 0, 0);
    Touch(0, Phase::Ended, 0, 0);
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(listenerPressed);
}

TEST_F(InputRoutingTest, BackKeyHasOneConsumerPerFrame) {
    UICamera::QueueBackKey();
    Frames(1);
    EXPECT_TRUE(UICamera::GetBackKeyDown());
    EXPECT_TRUE(UICamera::ConsumeBackKey());
    EXPECT_FALSE(UICamera::ConsumeBackKey());
    EXPECT_TRUE(UICamera::GetBackKeyDown());
    Frames(1);
    EXPECT_FALSE(UICamera::GetBackKeyDown());
    EXPECT_FALSE(UICamera::ConsumeBackKey());
}

TEST_F(InputRoutingTest, ReceiverDestroyedDuringPressGetsNoClick) {
    UIPanel* panel = MakePanel("Panel", 0);
    Recorder* r = Button("Doomed", panel, {0, 0, 0}, 0);
    Touch(0, Phase::Began, 0, 0);
    Frames(1);
    Destroy(r->gameObject());
    Touch(0, Phase::Ended, 0, 0);
    Frames(2);
    EXPECT_EQ(UICamera::touchCount(), 0);
    EXPECT_EQ(UICamera::selectedObject(), nullptr);
}

}  // namespace
