/*
 * Feeds made-up touches and back key presses to TouchRouter and checks which object is hit and
 * which notifications it receives, in which order. A test builds panels and widgets with the
 * fixture, describes touches with Touch and lets Frames run them through the router; the results
 * are read after that, from a Recorder on the widget or from the router itself. Several touches
 * given before one Frames call are handled in their order within it. The router is used through
 * its class, without an object, so its state is common to everything in a test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/WidgetEvents.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace {
using Phase = TouchEvent::Phase;

/// Records the notifications its object receives.
class Recorder : public Behaviour, public TouchReceiver {
public:
    // One word per notification in order of arrival, so a test can compare whole sequences.
    std::vector<std::string> log;
    Vector2 dragEndTotal;
    void OnPress(bool p) override { log.push_back(p ? "press" : "release"); }
    void OnClick() override { log.push_back("click"); }
    void OnDragStart() override { log.push_back("dragstart"); }
    void OnDrag(Vector2) override { log.push_back("drag"); }
    void OnDragEnd() override {
        log.push_back("dragend");
        // The drag end comes without arguments, so the total has to be taken from the active
        // pointer while the call is running.
        dragEndTotal = TouchRouter::activePointer->totalDelta;
    }
    // Compares whole words: counting "drag" leaves out "dragstart" and "dragend".
    int Count(const std::string& e) const { return static_cast<int>(std::count(log.begin(), log.end(), e)); }
};

class InputRoutingTest : public WidgetFixture {
protected:
    // The widget is a square centred on pos. The collider is what makes it hittable, and the
    // returned Recorder also gives access to its object.
    Recorder* MakeButton(const char* name, Panel* panel, Vector3 pos, int depth, int size = 200) {
        Sprite* s = MakeWidget(name, panel->gameObject(), pos, size, size, depth);
        AddCollider(s);
        return s->gameObject()->AddComponent<Recorder>();
    }
};

TEST_F(InputRoutingTest, HigherPanelWinsOverDeeperWidgetAndClippedPartsAreNotHit) {
    Panel* low = MakePanel("Low", 1);
    Panel* high = MakePanel("High", 2);
    Recorder* under = MakeButton("Under", low, {0, 0, 0}, 50);  // deep widget, low panel
    Recorder* over = MakeButton("Over", high, {50, 0, 0}, 0);
    // Screen point (960, 540) is the widgets' origin. At x = 20 both buttons lie under the touch,
    // Under from -100 to 100 and Over from -50 to 150. Over wins with depth 0 against 50, because
    // panel depth counts before widget depth.
    EXPECT_EQ(TouchRouter::Raycast({960 + 20, 540}), over->gameObject());
    EXPECT_EQ(TouchRouter::Raycast({960 - 80, 540}), under->gameObject());  // only "Under" there

    // Clip the high panel to a box around x > 40: its button is not hit left of that.
    high->clipping = Panel::Clipping::SoftClip;
    // Centre 100 and width 120 leave x from 40 to 160 visible, so 20 now falls through to the low
    // panel while 60 still hits Over.
    high->setBaseClipRegion({100, 0, 120, 400});
    EXPECT_EQ(TouchRouter::Raycast({960 + 20, 540}), under->gameObject());
    EXPECT_EQ(TouchRouter::Raycast({960 + 60, 540}), over->gameObject());

    // Inside one panel the deeper widget wins; a disabled collider is not hit.
    Recorder* top = MakeButton("Top", low, {0, 0, 0}, 60);
    EXPECT_EQ(TouchRouter::Raycast({960 - 80, 540}), top->gameObject());
    top->GetComponent<HitBox>()->setEnabled(false);
    EXPECT_EQ(TouchRouter::Raycast({960 - 80, 540}), under->gameObject());
}

TEST_F(InputRoutingTest, SeveralTouchesPressDifferentObjectsAtOnce) {
    Panel* panel = MakePanel("Panel", 0);
    Recorder* gas = MakeButton("Gas", panel, {300, 0, 0}, 0);
    Recorder* left = MakeButton("Left", panel, {-300, 0, 0}, 0);
    // The first number identifies the finger. Later phases must repeat it, as the router follows
    // each finger's press by it.
    Touch(1, Phase::Began, 300, 0);
    Touch(2, Phase::Began, -300, 0);
    Frames(1);
    EXPECT_TRUE(TouchRouter::IsPressed(gas->gameObject()));
    EXPECT_TRUE(TouchRouter::IsPressed(left->gameObject()));
    EXPECT_EQ(TouchRouter::touchCount(), 2);
    Touch(2, Phase::Ended, -300, 0);
    Frames(1);
    EXPECT_TRUE(TouchRouter::IsPressed(gas->gameObject()));
    EXPECT_FALSE(TouchRouter::IsPressed(left->gameObject()));
    // The release is reported before the click.
    EXPECT_EQ(left->log, (std::vector<std::string>{"press", "release", "click"}));
    EXPECT_EQ(gas->log, (std::vector<std::string>{"press"}));
    // About 7 px from where it began, well under the drag threshold of 40 px.
    Touch(1, Phase::Moved, 305, 5);  // small wobble: still a click
    Touch(1, Phase::Ended, 305, 5);
    Frames(1);
    EXPECT_EQ(gas->Count("click"), 1);
    EXPECT_EQ(TouchRouter::touchCount(), 0);
}

TEST_F(InputRoutingTest, NoClickAfterADragAndDragEndCarriesTheTotal) {
    Panel* panel = MakePanel("Panel", 0);
    // Reaches from -200 to 200, so the finger stays over the object for the whole drag and the
    // missing click comes from the drag alone.
    Recorder* r = MakeButton("Switch", panel, {0, 0, 0}, 0, 400);
    int globalClicks = 0;
    TouchRouter::onClick.Subscribe(&globalClicks, [&](GameObject*) { ++globalClicks; });
    Touch(0, Phase::Began, 0, 0);
    Touch(0, Phase::Moved, 30, 0);  // below the 40 px threshold
    Touch(0, Phase::Moved, 70, 10);
    Touch(0, Phase::Moved, 60, 10);
    Touch(0, Phase::Ended, 60, 10);  // released over the same object
    Frames(1);
    // The move to 30 reports nothing. The one to 70 crosses the threshold and gives both
    // "dragstart" and the first "drag", the one to 60 gives the second. The drag ends before the
    // release is reported.
    EXPECT_EQ(r->log, (std::vector<std::string>{"press", "dragstart", "drag", "drag", "dragend", "release"}));
    // The total is the distance from the press to the last position, not the length of the path.
    EXPECT_EQ(r->dragEndTotal, Vector2(60, 10));
    EXPECT_EQ(globalClicks, 0);

    // A press released elsewhere is no click either; a plain tap is, and the global event
    // carries the clicked object.
    GameObject* clicked = nullptr;
    TouchRouter::onClick.Subscribe(&clicked, [&](GameObject* go) { clicked = go; });
    Touch(0, Phase::Began, 0, 0);
    // Far outside the button, whose edge is at 200, so the single click counted below belongs to
    // the tap that follows.
    Touch(0, Phase::Ended, 600, 0);
    Touch(0, Phase::Began, 0, 0);
    Touch(0, Phase::Ended, 0, 0);
    Frames(1);
    EXPECT_EQ(r->Count("click"), 1);
    EXPECT_EQ(globalClicks, 1);
    EXPECT_EQ(clicked, r->gameObject());
}

TEST_F(InputRoutingTest, ButtonClickListsDisabledStateAndListeners) {
    Panel* panel = MakePanel("Panel", 0);
    Sprite* s = MakeWidget("Button", panel->gameObject(), {}, 200, 100);
    AddCollider(s);
    Button* b = s->gameObject()->AddComponent<Button>();
    int clicks = 0;
    Button* seen = nullptr;
    // Button::current is copied during the call, to show that a callback can find out which button
    // called it.
    BoundCall::Add(b->onClick, BoundCall([&] {
                           ++clicks;
                           seen = Button::current;
                       }));
    bool listenerPressed = false;
    WidgetEvents::Get(s->gameObject())->onPress = [&](GameObject*, bool p) { listenerPressed = p; };

    Touch(0, Phase::Began, 0, 0);
    Frames(1);
    EXPECT_TRUE(listenerPressed);
    EXPECT_EQ(b->state(), ButtonTint::State::Pressed);
    Touch(0, Phase::Ended, 0, 0);
    // One frame is enough to deliver the release; the others give the colour time to settle before
    // it is compared.
    Frames(20);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(seen, b);
    EXPECT_EQ(s->color(), Color::white());  // back to its normal colour

    // Disables the button as a control: it shows its disabled colour and ignores taps. The
    // setEnabled call further down switches off the behaviour instead.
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
    // The key becomes visible with the next frame, not at once.
    TouchRouter::QueueBackKey();
    Frames(1);
    EXPECT_TRUE(TouchRouter::GetBackKeyDown());
    EXPECT_TRUE(TouchRouter::ConsumeBackKey());
    EXPECT_FALSE(TouchRouter::ConsumeBackKey());
    // Consuming the key does not hide it: it still reads as down until the frame ends, and just a
    // second consumer is turned away.
    EXPECT_TRUE(TouchRouter::GetBackKeyDown());
    Frames(1);
    EXPECT_FALSE(TouchRouter::GetBackKeyDown());
    EXPECT_FALSE(TouchRouter::ConsumeBackKey());
}

TEST_F(InputRoutingTest, ReceiverDestroyedDuringPressGetsNoClick) {
    Panel* panel = MakePanel("Panel", 0);
    Recorder* r = MakeButton("Doomed", panel, {0, 0, 0}, 0);
    Touch(0, Phase::Began, 0, 0);
    Frames(1);
    // The finger is still down here. The recorder goes away with its object, so r must not be used
    // from now on and the checks ask the router instead.
    Destroy(r->gameObject());
    Touch(0, Phase::Ended, 0, 0);
    Frames(2);
    EXPECT_EQ(TouchRouter::touchCount(), 0);
    // The router must not keep pointing at the destroyed object once the touch has ended.
    EXPECT_EQ(TouchRouter::selectedObject(), nullptr);
}

}  // namespace
