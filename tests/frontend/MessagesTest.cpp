// The top message banner and the pop-up, built as the scenes build them, driven by the clock
// and by touches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/TextLabel.h"
#include "frontend/PopUpMsg.h"
#include "frontend/PopUpMsgButton.h"
#include "frontend/TopMsgUI.h"
#include "scenes/MessageUIBuilder.h"
#include "scenes/UIKit.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace {

using Phase = TouchEvent::Phase;

// Drives the banner and the pop-up through their message calls and reads back positions, alpha,
// texts and active buttons. SetUp builds the interface and then takes both objects from their
// static `Instance` pointers, so the build has to come first. Time moves by frames of 0.02 s, and
// presses are sent as touches at the position of a named button. They thus depend on what is shown
// and how far an animation has got.
class MessagesTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        MessageUIBuilder::Build(UIKit{}, root);
        top = TopMsgUI::Instance;
        popUp = PopUpMsg::Instance;
        ASSERT_NE(top, nullptr);
        ASSERT_NE(popUp, nullptr);
        Frames(1);
    }
    // Rounds to the nearest frame count: 0.4 s is 20 frames.
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
    // Looks through the banner's tree first and the pop-up's second, and gives null if neither has
    // the name. Hidden objects are found too, which lets the tests check that a button is
    // inactive.
    GameObject* Find(const char* name) const {
        for (Transform* t : {top->transform(), popUp->transform()})
            if (Transform* f = Search(t, name)) return f->gameObject();
        return nullptr;
    }
    // Depth first, starting with the object itself, so the first match in child order wins.
    static Transform* Search(Transform* t, const std::string& name) {
        if (t->name() == name) return t;
        for (Transform* c : t->children())
            if (Transform* f = Search(c, name)) return f;
        return nullptr;
    }
    float BannerY() const { return top->transform()->localPosition().y; }
    // Goes by the banner's button, because the banner object itself stays active while hidden.
    bool BannerShown() const { return top->button && top->button->activeSelf(); }
    // Converts the button's world position into the root's space, in which the touch is given.
    // Both phases fall on the same point, and the frame afterwards lets the press be handled. The
    // name must exist in one of the two trees.
    void Tap(const char* name) {
        const Vector3 p = root->transform()->InverseTransformPoint(Find(name)->transform()->position());
        Touch(0, Phase::Began, p.x, p.y);
        Touch(0, Phase::Ended, p.x, p.y);
        Frames(1);
    }
    TopMsgUI* top = nullptr;
    PopUpMsg* popUp = nullptr;
};

TEST_F(MessagesTest, TheBannerSlidesInShowsTheTypesIconAndHidesAfterThreeSeconds) {
    // Y grows upwards, so the hidden position has to be the larger one.
    const float hidden = top->hidePos.y, shownY = top->topAnchor->localPosition().y;
    ASSERT_GT(hidden, shownY);
    top->Message(TopMsgType::Error, "WARNING", "Insufficient funds");
    EXPECT_FLOAT_EQ(BannerY(), hidden) << "starts above the screen";
    EXPECT_TRUE(top->errorObj->activeSelf());
    EXPECT_FALSE(top->infoObj->activeSelf());
    EXPECT_EQ(top->description->text(), "Insufficient funds");
    EXPECT_TRUE(BannerShown());
    // 0.4 s is enough for the slide and the fade in. The later waits count from the message: 0.4 +
    // 2.5 = 2.9 s and then 3.1 s, on either side of the three-second hide.
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(BannerY(), shownY);
    EXPECT_FLOAT_EQ(top->GetComponent<Panel>()->alpha(), 1.0f);
    Seconds(2.5f);
    EXPECT_TRUE(BannerShown()) << "2.9 s";
    Seconds(0.2f);
    EXPECT_FALSE(BannerShown()) << "3.1 s";
    // The button goes off at once when the banner hides, while the slide and the fade out need a
    // little longer.
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(BannerY(), hidden);
    EXPECT_FLOAT_EQ(top->GetComponent<Panel>()->alpha(), 0.0f);
    EXPECT_TRUE(top->gameObject()->activeSelf()) << "the banner object stays active";

    // The last argument turns the timed hide off, so 4 s later the banner is still there and has
    // to be closed by a tap.
    top->Message(TopMsgType::Info, "OKAY", "Saved", "", false);
    EXPECT_TRUE(top->infoObj->activeSelf());
    EXPECT_FALSE(top->errorObj->activeSelf());
    Seconds(4.0f);
    EXPECT_TRUE(BannerShown()) << "a message without hide stays";
    Tap("TopMessageClose");
    EXPECT_FALSE(BannerShown());
}

TEST_F(MessagesTest, ASecondMessageRestartsTheSlideAndTheThreeSeconds) {
    top->Message(TopMsgType::Error, "ERROR", "First");
    // The first message would hide at 3 s, one second after the second message arrives. The second
    // one's own hide is due at 2 + 3 = 5 s.
    Seconds(2.0f);
    top->Message(TopMsgType::Error, "ERROR", "Second");
    EXPECT_FLOAT_EQ(BannerY(), top->hidePos.y) << "slides in again from above";
    EXPECT_EQ(top->shownText(), "Second");
    Seconds(2.9f);
    EXPECT_TRUE(BannerShown()) << "4.9 s: the first message's hide was cancelled";
    Seconds(0.2f);
    EXPECT_FALSE(BannerShown()) << "5.1 s";
}

TEST_F(MessagesTest, TheReplacementGoesIntoTheText) {
    struct Row {
        const char* msg;
        const char* replacement;
        const char* shown;
    };
    // An empty replacement leaves the placeholder as it is, and a text without a placeholder
    // ignores the replacement.
    for (const Row& r : {Row{"Costs %rep_me0% coins", "", "Costs %rep_me0% coins"},
                         Row{"Costs %rep_me0% coins", "500", "Costs 500 coins"}, Row{"Plain", "7", "Plain"}}) {
        top->Message(TopMsgType::Info, "title is not shown", r.msg, r.replacement);
        EXPECT_EQ(top->description->text(), r.shown);
    }
}

// Which buttons a question shows, and their titles.
TEST_F(MessagesTest, PopUpButtonSets) {
    struct Row {
        bool negativeAction, cancelAsked;
        bool negative, cancel;
    };
    // Cancel shows when it is asked for or when there is no negative action, so each question
    // keeps a way out besides the positive button. The rows reuse the open pop-up, so each call
    // must also hide what the previous one showed: cancel goes on, off, on, on.
    const Row rows[] = {{false, false, false, true}, {true, false, true, false}, {true, true, true, true}, {false, true, false, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.negativeAction) + std::to_string(r.cancelAsked));
        PopUpMsg::Action negative;
        // A missing action is an empty function object. A lambda that does nothing still counts as
        // an action and shows the button.
        if (r.negativeAction) negative = [] {};
        popUp->Message("TITLE", "Text", "", nullptr, negative, false, "", "", r.cancelAsked);
        EXPECT_TRUE(Find("PopUpPositive")->activeSelf());
        EXPECT_EQ(Find("PopUpNegative")->activeSelf(), r.negative);
        EXPECT_EQ(Find("PopUpCancel")->activeSelf(), r.cancel);
        EXPECT_TRUE(popUp->bg->activeSelf());
    }
    // The look-up includes inactive objects, since the last row has left the negative button
    // hidden. The empty titles given in the rows fall back to the defaults.
    auto title = [&](const char* button) { return Find(button)->GetComponentInChildren<TextLabel>(true)->text(); };
    EXPECT_EQ(title("PopUpPositive"), "CONFIRM");
    EXPECT_EQ(title("PopUpNegative"), "CANCEL");
    popUp->Message("T", "X", "", nullptr, [] {}, false, "Buy", "Later", false);
    EXPECT_EQ(title("PopUpPositive"), "Buy");
    EXPECT_EQ(title("PopUpNegative"), "Later");
    EXPECT_EQ(popUp->titleLabel->text(), "T");

    // Without an action of any kind the cancel button remains, so the player can still close the
    // notice.
    popUp->MessageNoButton("NOTICE", "n=%rep_me0%", "4", false);
    EXPECT_FALSE(Find("PopUpPositive")->activeSelf());
    EXPECT_FALSE(Find("PopUpNegative")->activeSelf());
    EXPECT_TRUE(Find("PopUpCancel")->activeSelf());
    EXPECT_EQ(popUp->descrption->text(), "n=%rep_me0%") << "no replacement without localisation";
    popUp->MessageNoButton("NOTICE", "n=%rep_me0%", "4", true);
    EXPECT_EQ(popUp->descrption->text(), "n=4");
}

// The press closes the pop-up before the action runs, so the action can ask the next question.
TEST_F(MessagesTest, APressClosesFirstThenRunsTheAction) {
    std::vector<std::string> order;
    popUp->Message("BUY", "Buy it?", "", [&] {
        order.push_back(popUp->shown() ? "action while shown" : "action after close");
        // Asks the next question from inside the first one's action. If the pop-up closed after
        // running the action, it would close this new question instead.
        popUp->Message("SURE?", "Really?", "", [&] { order.push_back("second"); }, nullptr, false, "", "", false);
    }, nullptr, false, "", "", false);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(Find("PopUpWindow")->transform()->localScale().x, 1.0f) << "grown in";
    Tap("PopUpPositive");
    EXPECT_EQ(order, std::vector<std::string>{"action after close"});
    EXPECT_TRUE(popUp->shown());
    EXPECT_EQ(popUp->titleLabel->text(), "SURE?");
    EXPECT_TRUE(popUp->bg->activeSelf()) << "the next question's background stays on";
    // The second question is given the same 0.4 s to grow in before it is tapped.
    Seconds(0.4f);
    Tap("PopUpPositive");
    EXPECT_EQ(order.back(), "second");
    EXPECT_FALSE(popUp->shown());
    EXPECT_FALSE(popUp->bg->activeSelf());
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(Find("PopUpWindow")->transform()->localScale().x, 0.0f);
    // The button can still be found by name and the touch lands where it was, so an unchanged
    // count shows that the closed pop-up ignored it.
    Tap("PopUpPositive");
    EXPECT_EQ(order.size(), 2u) << "a closed pop-up takes no touches";
}

TEST_F(MessagesTest, TheCancelButtonOnlyCloses) {
    int ran = 0;
    // The positive action counts its runs, so a cancel press that ran it by mistake would show up.
    popUp->Message("Q", "?", "", [&] { ++ran; }, nullptr, false, "", "", true);
    Seconds(0.4f);
    Tap("PopUpCancel");
    EXPECT_FALSE(popUp->shown());
    EXPECT_EQ(ran, 0);
}

}  // namespace
