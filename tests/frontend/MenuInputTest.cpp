// The menu's inputs on a small animated menu: the back key (one consumer per frame, a double
// press steps back once, the quit question on the main screen), the menu buttons' press and lock,
// and the back button's lock after its window wakes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/MenuButton.h"
#include "foundation/MenuNode.h"
#include "foundation/UIMenu.h"
#include "tests/frontend/MenuFixture.h"

namespace {

using Names = std::vector<std::string>;

// Input reaches the menu in two ways here: PressEscape puts the back key down for one frame, and
// OnClick calls a button directly. Either way the outcome is read from the back stack, and for the
// main screen from the pop-up. Time moves only when a test runs frames of 0.02 s, so locks and
// delays are checked by sampling just before and just after they end. Tests call Settle before the
// input they measure when an opening animation or a wake lock would otherwise interfere.
class MenuInputTest : public MenuFixture {
protected:
    // Main, then the modes, then the tracks, each opened and settled.
    void OpenThree() {
        // The three windows are opened in the same frame, and one Settle lets their animations
        // land together.
        menu->ShowMainScreen();
        menu->OnMenuButtonClicked(Record(modes), nullptr);
        menu->OnMenuButtonClicked(Record(tracks), nullptr);
        Settle();
        // A failed assert here leaves this helper but not the test that called it.
        ASSERT_EQ(Stack(), (Names{"Main", "Modes", "Tracks"}));
    }
    // A MenuNode on the same object makes the button a tile, which plays its press before it
    // navigates.
    MenuButton* Button(const std::string& name, GameObject* parent, bool withTile) {
        GameObject* go = Make(name, parent);
        if (withTile) go->AddComponent<MenuNode>();
        return go->AddComponent<MenuButton>();
    }
};

TEST_F(MenuInputTest, TheMainScreenAsksBeforeQuitting) {
    menu->ShowMainScreen();
    Settle();
    PressEscape();
    ASSERT_TRUE(popUp->shown());
    EXPECT_EQ(popUp->title(), "EXIT");
    EXPECT_EQ(popUp->text(), "Are you sure you want to exit?");
    EXPECT_EQ(popUp->positiveTitle(), "OK");
    EXPECT_EQ(popUp->negativeTitle(), "CANCEL");
    EXPECT_TRUE(popUp->negativeShown());
    EXPECT_FALSE(popUp->cancelShown()) << "no separate cancel button";
    // The question is a pop-up over the menu and adds nothing to the back stack.
    EXPECT_EQ(Stack(), (Names{"Main"}));

    popUp->PressNegative();
    EXPECT_FALSE(popUp->shown());
    EXPECT_FALSE(Engine::Get().quitRequested());
    // Waits past the half second in which a second press of the back key is ignored; otherwise the
    // next press would not bring the question back.
    Seconds(0.6f);
    PressEscape();
    ASSERT_TRUE(popUp->shown());
    popUp->PressPositive();
    // Quitting is only a request to the engine, so the test can go on and read it.
    EXPECT_TRUE(Engine::Get().quitRequested());
}

TEST_F(MenuInputTest, EscapeTwiceWithinHalfASecondStepsBackOnce) {
    OpenThree();
    PressEscape();
    EXPECT_EQ(Stack(), (Names{"Main", "Modes"}));
    Seconds(0.2f);  // the modes' own back button is awake and unlocked by now
    // About 0.2 s after the first press, so it is swallowed although a back button is ready to
    // take it.
    PressEscape();
    EXPECT_EQ(Stack(), (Names{"Main", "Modes"}));
    // The third press comes over 0.6 s after the first but only about 0.42 s after the swallowed
    // one. That it works shows that an ignored press does not start the half second again.
    Seconds(0.4f);
    PressEscape();
    EXPECT_EQ(Stack(), (Names{"Main"}));
    Settle();
    EXPECT_EQ(Shown(), (Names{"Main", "Header"}));
    EXPECT_FALSE(popUp->shown());
}

TEST_F(MenuInputTest, ThePressReachesOneConsumerPerFrame) {
    // If two consumers took the same press, the first row would end at Main instead of Main and
    // Modes, and the second would show the quit question on top of the step back.
    const struct {
        const char* what;
        bool secondButton;  // a header back button beside the window's own
        bool duringTransition;
        Names stack;
    } rows[] = {
        {"two back buttons on the top window", true, false, {"Main", "Modes"}},
        {"the main screen closing while the tracks open", false, true, {"Main"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        menu->menuHistory.clear();
        for (MenuTree* tree : {main, modes, tracks, garage, popupWindow}) tree->gameObject()->SetActive(false);
        popUp->Close();
        // Made before the windows open, so the Settle in OpenThree outlasts its lock after waking
        // and both back buttons are able to take the press.
        MenuGoBackButton* extra = row.secondButton ? Make("HeaderBack")->AddComponent<MenuGoBackButton>() : nullptr;
        if (row.duringTransition) {
            menu->ShowMainScreen();
            Settle();
            // Stopping one frame into the change leaves the main window active while it fades, so
            // its exit listener could still hear the key.
            menu->OnMenuButtonClicked(Record(tracks), nullptr);
            Frames(1);  // both the exit listener's window and the tracks are active
            ASSERT_TRUE(main->gameObject()->activeSelf());
        } else {
            OpenThree();
        }
        PressEscape();
        EXPECT_EQ(Stack(), row.stack);
        EXPECT_FALSE(popUp->shown()) << "the quit question did not take the same press";
        Settle();
        // This button belongs to no window and would stay active, ready to take the press of the
        // next row.
        if (extra) Object::DestroyImmediate(extra->gameObject());
        // Gets the next row's press clear of the half second after this one.
        Seconds(0.6f);
    }
}

TEST_F(MenuInputTest, MenuButtonsPressNavigateAndLock) {
    MenuWindow noTarget;  // neither a tree nor an objects array
    const struct {
        const char* what;
        bool withTile;
        bool hasTarget;
        float navigatesAt;  // seconds after the click; < 0: never
    } rows[] = {
        {"a button without a tile navigates at once", false, true, 0},
        {"a tile's button presses first", true, true, 0.3f},
        {"a button without a target only locks", false, false, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        menu->menuHistory.clear();
        modes->gameObject()->SetActive(false);
        menu->ShowMainScreen();
        Settle();
        MenuButton* b = Button(std::string("Button") + (row.withTile ? "Tile" : "") + (row.hasTarget ? "" : "None"),
                               main->gameObject(), row.withTile);
        b->window = row.hasTarget ? Record(modes) : noTarget;
        // Just Main at this point; the first difference from it marks the moment of navigation.
        const Names before = Stack();
        const float clicked = Time::unscaledTime();
        b->OnClick();
        EXPECT_FALSE(b->isInteractible);
        float navigated = -1;
        // Forty frames cover 0.8 s. The stack is read before a frame is run, so a button that
        // navigates inside OnClick is recorded at 0 s.
        for (int i = 0; i < 40; ++i) {
            if (navigated < 0 && Stack() != before) navigated = Time::unscaledTime() - clicked;
            // 0.1 s after the click: the button is still locked in all three rows, and a tile is
            // in the middle of its press.
            if (i == 5) {
                b->OnClick();  // a double click while locked does nothing
                if (row.withTile) {
                    EXPECT_LT(b->transform()->localScale().x, 1) << "pressed towards 0.95";
                }
            }
            if (i == 10) {
                EXPECT_FALSE(b->isInteractible) << "locked 0.25 s after navigating";
            }
            Frames(1);
        }
        if (row.navigatesAt < 0) {
            EXPECT_EQ(navigated, -1);
            EXPECT_EQ(Stack(), before);
        } else {
            // The stack is sampled once a frame, so a tile due at 0.3 s may be seen up to one
            // frame away, with a little room for rounding.
            EXPECT_NEAR(navigated, row.navigatesAt, kFrame + 0.001f);
            EXPECT_EQ(Stack(), (Names{"Main", "Modes"})) << "one navigation for two clicks";
        }
        if (row.withTile) {
            EXPECT_NEAR(b->transform()->localScale().x, 0.95f, 0.001f) << "not scaled back";
        }
        Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(MenuInputTest, AButtonStaysLockedForAQuarterSecond) {
    menu->ShowMainScreen();
    Settle();
    // Placed under the header, outside the windows, and given no target, so nothing but the
    // button's own lock is at work.
    MenuButton* b = Button("Lonely", header, false);
    MenuWindow noTarget;
    b->window = noTarget;
    b->OnClick();
    Seconds(0.2f);
    EXPECT_FALSE(b->isInteractible);
    // 0.2 s is still locked and 0.28 s is free, which encloses the quarter second.
    Seconds(0.08f);
    EXPECT_TRUE(b->isInteractible);
}

TEST_F(MenuInputTest, AWindowsBackButtonIsLockedForHalfASecondAfterItWakes) {
    menu->ShowMainScreen();
    menu->OnMenuButtonClicked(Record(modes), nullptr);
    Settle();
    // Built without the fixture's back button, so the one added below is the one UIMenu has to
    // find when the window wakes.
    MenuTree* fresh = Window("Fresh", "FRESH", false);
    fresh->gameObject()->AddComponent<UIMenu>();
    auto* back = Make("FreshBack", fresh->gameObject())->AddComponent<MenuGoBackButton>();
    menu->OnMenuButtonClicked(Record(fresh), nullptr);  // wakes the window and its button
    ASSERT_EQ(fresh->gameObject()->GetComponent<UIMenu>()->backButton, back);
    // The click at 0.3 s is refused and the one at 0.6 s steps back, on either side of the
    // half-second lock.
    Seconds(0.3f);
    back->OnClick();
    EXPECT_EQ(Stack(), (Names{"Main", "Modes", "Fresh"})) << "still locked";
    Seconds(0.3f);
    back->OnClick();
    EXPECT_EQ(Stack(), (Names{"Main", "Modes"}));

    // The window's delayed click comes 0.5 s after it is asked for.
    Settle();
    menu->OnMenuButtonClicked(Record(fresh), nullptr);
    // Outlasts the lock after waking, so the delay measured next belongs to ClickBackButton.
    Settle();
    fresh->gameObject()->GetComponent<UIMenu>()->ClickBackButton(1);
    // Nothing has happened 0.4 s after the request, and by 0.6 s the window has stepped back.
    Seconds(0.4f);
    EXPECT_EQ(Stack(), (Names{"Main", "Modes", "Fresh"}));
    Seconds(0.2f);
    EXPECT_EQ(Stack(), (Names{"Main", "Modes"}));
}

}  // namespace
