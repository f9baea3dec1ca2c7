// The widget helpers: the switch, the button group lock, scroll views and page buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/SnapToChild.h"
#include "engine/ui/WidgetTools.h"
#include "foundation/AutoDisableWidget.h"
#include "foundation/GoCenterOnChildButton.h"
#include "foundation/LockScrollView.h"
#include "foundation/ResetScrollView.h"
#include "foundation/ResetUIAlphaOnDisable.h"
#include "foundation/ScrollDecider.h"
#include "foundation/UIButtonsLocker.h"
#include "foundation/UIColliderFix.h"
#include "foundation/UIParentScrollView.h"
#include "foundation/UIScrollToObject.h"
#include "foundation/UISwitchButton.h"
#include "race/GameManager.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace {

using Phase = TouchEvent::Phase;

// Adds to the widget fixture a recorder for interface sounds, an optional game manager and
// simulated touches. Touch positions share the origin of the widgets, so a drag from (0, 0) starts
// on a switch placed at the centre of the panel.
class WidgetHelpersTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        panel = MakePanel("Panel", 0);
        // The player is global and captures this fixture, so it must not stay installed after the
        // test. It notes which of the two clips was asked for, and "?" for anything else.
        WidgetTools::SetSoundPlayer([this](const std::shared_ptr<AudioClip>& clip, float, float) {
            played.push_back(clip == onClip ? "on" : clip == offClip ? "off" : "?");
        });
    }
    // The manager pointer and the sound player are global and outlast a test. If they stayed set,
    // the next test would see this one's options or call into a destroyed fixture.
    void TearDown() override {
        GameManager::Instance = nullptr;
        WidgetTools::SetSoundPlayer(nullptr);
        WidgetFixture::TearDown();
    }
    // Adding 0.5 rounds to the nearest whole frame. A plain cast could lose a frame when the
    // division lands just below a whole number.
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
    /// The real manager's options without its start-up (content loading is not needed here).
    GameManager* Manager() {
        auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->setEnabled(false);
        // Set by hand, so a test that never calls this helper runs with no manager at all.
        GameManager::Instance = gm;
        return gm;
    }
    /// A touch from (x, y) moved by (dx, dy) in three steps, then released.
    void Drag(float x, float y, float dx, float dy) {
        Touch(0, Phase::Began, x, y);
        Frames(1);
        for (int i = 1; i <= 3; ++i) {
            // The positions are measured from the start point and not from the last step: dx =
            // -120 gives -40, -80 and -120. The frame after each step lets the event system handle
            // it as a separate move.
            Touch(0, Phase::Moved, x + dx * i / 3, y + dy * i / 3);
            Frames(1);
        }
        Touch(0, Phase::Ended, x + dx, y + dy);
        Frames(1);
    }
    void Click(float x, float y) {
        // Press and release at one point with no move between them, so this counts as a click and
        // not as a drag.
        Touch(0, Phase::Began, x, y);
        Touch(0, Phase::Ended, x, y);
        Frames(1);
    }
    // The collider is what lets touches reach the switch. Both clips are set here; a test that
    // wants silence has to take one away or turn the sounds off.
    UISwitchButton* Switch(bool active, float rotationZ = 0) {
        Sprite* s = MakeWidget("Switch", panel->gameObject(), {}, 200, 200);
        AddCollider(s);
        s->transform()->setLocalEulerAngles({0, 0, rotationZ});
        auto* sw = s->gameObject()->AddComponent<UISwitchButton>();
        sw->active = active;
        sw->onClip = onClip;
        sw->offClip = offClip;
        return sw;
    }
    // The deleter frees the memory as the char array it was allocated as, because no AudioClip was
    // ever constructed there and its destructor must not run. Separate allocations give the two
    // clips different addresses.
    static std::shared_ptr<AudioClip> FakeClip() {
        // Only compared by address: the recorder plays nothing.
        return std::shared_ptr<AudioClip>(reinterpret_cast<AudioClip*>(new char[1]),
                                          [](AudioClip* p) { delete[] reinterpret_cast<char*>(p); });
    }
    Panel* panel = nullptr;
    std::shared_ptr<AudioClip> onClip = FakeClip(), offClip = FakeClip();
    std::vector<std::string> played;
};

// Any mostly horizontal drag flips the switch, whatever its direction; the drag is read in the
// switch's own frame.
TEST_F(WidgetHelpersTest, MostlyHorizontalDragsFlipTheSwitch) {
    struct Row {
        const char* name;
        bool active;
        float rotationZ, dx, dy;
        bool after;
        float sign;
    };
    // The last column is the sign the switch keeps from the drag: -1 for the left drag and 1 for
    // the right ones in the unturned rows, and 0 where the drag counted as vertical and nothing
    // flipped. The vertical row is not purely vertical: 30 across against 120 down, so the larger
    // part decides.
    const Row rows[] = {
        {"left drag turns an off switch on", false, 0, -120, 10, true, -1},
        {"right drag turns an on switch off", true, 0, 120, -20, false, 1},
        {"right drag turns an off switch on", false, 0, 120, 0, true, 1},
        {"a vertical drag does nothing", true, 0, 30, -120, true, 0},
        {"turned a quarter: a screen-vertical drag is horizontal", false, 90, 0, 120, true, -1},
        {"turned a quarter: a screen-horizontal drag is vertical", false, 90, 120, 0, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        UISwitchButton* sw = Switch(r.active, r.rotationZ);
        Drag(0, 0, r.dx, r.dy);
        EXPECT_EQ(sw->active, r.after);
        EXPECT_FLOAT_EQ(sw->sign, r.sign);
        // Removed at once, since the next row's switch takes the same place and has to receive the
        // touches itself.
        DestroyImmediate(sw->gameObject());
    }
}

TEST_F(WidgetHelpersTest, SwitchSlidesItsThumbAndPlaysOnlyWithUISoundsOn) {
    GameManager* gm = Manager();
    UISwitchButton* sw = Switch(false);
    Sprite* thumb = MakeWidget("Thumb", sw->gameObject(), {}, 40, 40);
    // The thumb starts at x = 0, which is neither of its two resting places, so the first check
    // shows a real move.
    sw->thumb = thumb->transform();
    Click(0, 0);
    EXPECT_TRUE(sw->active);
    Seconds(0.2f);
    // 820 is the local x for on and 717 the one for off. The slide goes to these fixed places and
    // is not measured from where the thumb was; 0.2 s is enough for it to finish.
    EXPECT_FLOAT_EQ(thumb->transform()->localPosition().x, 820.0f);
    Click(0, 0);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(thumb->transform()->localPosition().x, 717.0f);
    EXPECT_EQ(played, (std::vector<std::string>{"on", "off"}));

    gm->options.uiSound = false;
    Click(0, 0);
    EXPECT_TRUE(sw->active) << "toggles silently";
    // The toggle itself does not depend on the sound option: the state changed while the list of
    // played clips stayed at two.
    EXPECT_EQ(played.size(), 2u);
    gm->options.uiSound = true;
    sw->offClip = nullptr;
    Click(0, 0);
    EXPECT_EQ(played.size(), 2u) << "both clips are needed";
}

// Builds a group with two active buttons and an inactive one, and one more button outside it, so
// the tests can tell what the locker touches from what it leaves alone.
class ButtonsLockerTest : public WidgetHelpersTest {
protected:
    void SetUp() override {
        WidgetHelpersTest::SetUp();
        GameObject* group = GameObject::Create("Group", panel->gameObject()->transform());
        for (float x : {-300.0f, -100.0f}) grouped.push_back(MakeButton(group, x));
        // Not stored in grouped, so the group checks pass over it; only the size of the locker's
        // own list shows that it was found.
        MakeButton(group, -500)->gameObject()->SetActive(false);  // collected too
        outside = MakeButton(panel->gameObject(), 300);
        // Added last, so the buttons already exist when the locker gathers those beneath it.
        locker = group->AddComponent<UIButtonsLocker>();
    }
    Button* MakeButton(GameObject* parent, float x) {
        Sprite* s = MakeWidget("Button", parent, {x, 0, 0}, 150, 80);
        AddCollider(s);
        return s->gameObject()->AddComponent<Button>();
    }
    // True only if both active buttons are enabled, so an expected false says that at least one of
    // them is locked.
    bool GroupEnabled() const {
        for (Button* b : grouped)
            if (!b->isEnabled()) return false;
        return true;
    }
    std::vector<Button*> grouped;
    Button* outside = nullptr;
    UIButtonsLocker* locker = nullptr;
};

TEST_F(ButtonsLockerTest, AClickInTheGroupLocksItForHalfASecond) {
    EXPECT_EQ(locker->butonlar.size(), 3u);
    Click(-300, 0);
    EXPECT_FALSE(GroupEnabled());
    EXPECT_TRUE(outside->isEnabled());
    // The checks at about 0.44 s and 0.52 s stand on either side of the half second, which pins
    // the time down to a few frames.
    Seconds(0.44f);
    EXPECT_FALSE(GroupEnabled());
    Seconds(0.08f);
    EXPECT_TRUE(GroupEnabled());
}

TEST_F(ButtonsLockerTest, AClickOutsideReenablesTheGroupHalfASecondLater) {
    // Locks the group by hand first; otherwise it would be enabled all along and the later unlock
    // could not be seen.
    locker->Enable(false);
    Click(300, 0);
    EXPECT_FALSE(GroupEnabled()) << "a click elsewhere does not lock, nor unlock at once";
    Seconds(0.44f);
    EXPECT_FALSE(GroupEnabled());
    Seconds(0.08f);
    EXPECT_TRUE(GroupEnabled());
    locker->gameObject()->SetActive(false);
    locker->Enable(false);
    Click(300, 0);
    Seconds(0.6f);
    EXPECT_FALSE(GroupEnabled()) << "a disabled locker no longer listens";
}

// The content springs so that the chosen child comes to the centre, 1.1 s after it starts.
TEST_F(WidgetHelpersTest, ScrollToIndexMovesOnlyForAnExistingChild) {
    struct Row {
        int index;
        float x;  // content's x at the end
    };
    // Tile i lies at 300 * i, so the content has to move by -300 * i: index 2 ends at -600. With
    // three tiles, 3 is one past the end, and like the negative indices it leaves the content at
    // 0.
    for (const Row& r : {Row{2, -600}, Row{1, -300}, Row{3, 0}, Row{-1, 0}, Row{-2, 0}}) {
        SCOPED_TRACE(r.index);
        GameObject* content = GameObject::Create("Content", panel->gameObject()->transform());
        content->transform()->setLocalPosition({0, 40, 0});
        for (int i = 0; i < 3; ++i) MakeWidget("Tile", content, {300.0f * i, 0, 0}, 100, 100);
        auto* scroll = content->AddComponent<UIScrollToObject>();
        scroll->ScrollTo(r.index);
        Seconds(1.0f);
        EXPECT_FLOAT_EQ(content->transform()->localPosition().x, 0.0f) << "waits 1.1 s";
        Seconds(3.0f);
        EXPECT_NEAR(content->transform()->localPosition().x, r.x, 1.0f);
        // Only x is driven towards the tile. The starting height of 40 shows that the spring does
        // not pull y to the centre as well.
        EXPECT_FLOAT_EQ(content->transform()->localPosition().y, 40.0f);
        // The request is used up and the index goes back to -1, also when no such child existed.
        EXPECT_EQ(scroll->index, -1);
        DestroyImmediate(content);
    }
}

TEST_F(WidgetHelpersTest, OnlyTheCentredPagesButtonIsDisabled) {
    GameObject* view = panel->gameObject();
    view->AddComponent<ScrollArea>();
    GameObject* content = GameObject::Create("Pages", view->transform());
    auto* snap = content->AddComponent<SnapToChild>();
    std::vector<GameObject*> pages;
    std::vector<Button*> buttons;
    for (int i = 0; i < 3; ++i) {
        pages.push_back(MakeWidget("Page", content, {500.0f * i, 0, 0}, 400, 300)->gameObject());
        Sprite* s = MakeWidget("PageButton", view, {-100.0f + 100 * i, -400, 0}, 60, 60);
        AddCollider(s);
        buttons.push_back(s->gameObject()->AddComponent<Button>());
        auto* page = s->gameObject()->AddComponent<GoCenterOnChildButton>();
        page->window = pages.back()->transform();
        page->center = snap;
        // Adding the component to an active object has already enabled it, before its window and
        // center were assigned. Switching the object off and on runs the enable step again with
        // both in place.
        s->gameObject()->SetActive(false);  // enabling subscribes to the centring
        s->gameObject()->SetActive(true);
    }
    for (int centred = 0; centred < 3; ++centred) {
        // Raises the centring event directly instead of scrolling. Every page button hears it and
        // compares the object with its own window, so one event both disables the new page's
        // button and enables the previous one.
        snap->onCenter.Raise(pages[static_cast<size_t>(centred)]);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(buttons[static_cast<size_t>(i)]->isEnabled(), i != centred) << centred << " " << i;
    }
}

// Without a centre-on-child the page button springs the clipping panel to its page along the
// axes the view can move; with a switched-off centre-on-child it does nothing.
TEST_F(WidgetHelpersTest, PageButtonSpringsThePanelToItsPage) {
    struct Row {
        ScrollArea::Movement movement;
        bool withDisabledCentre;
        Vector3 end;
    };
    // The page lies at (500, 120), so bringing it to the centre moves the panel by (-500, -120).
    // An axis the view may not move along keeps 0, and the last row stays where it was because of
    // the switched-off centring.
    const Row rows[] = {{ScrollArea::Movement::Horizontal, false, {-500, 0, 0}},
                        {ScrollArea::Movement::Vertical, false, {0, -120, 0}},
                        {ScrollArea::Movement::Unrestricted, false, {-500, -120, 0}},
                        {ScrollArea::Movement::Horizontal, true, {0, 0, 0}}};
    for (const Row& r : rows) {
        // Packs both settings into one number for the failure message: the tens are the movement
        // and the last digit is the flag.
        SCOPED_TRACE(static_cast<int>(r.movement) * 10 + r.withDisabledCentre);
        Panel* view = MakePanel("View", 1, panel->gameObject());
        view->clipping = Panel::Clipping::SoftClip;
        view->setBaseClipRegion({0, 0, 400, 300});
        auto* sv = view->gameObject()->AddComponent<ScrollArea>();
        sv->movement = r.movement;
        // With the restriction on, the content bounds could pull the panel to another place; off,
        // the end position comes from the spring alone.
        sv->restrictWithinPanel = false;
        GameObject* page = MakeWidget("Page", view->gameObject(), {500, 120, 0}, 300, 200)->gameObject();
        // A child of the outer panel and not of the view, so it stays under the click point while
        // the view moves.
        Sprite* s = MakeWidget("PageButton", panel->gameObject(), {0, -400, 0}, 60, 60);
        AddCollider(s);
        s->gameObject()->AddComponent<Button>();
        auto* button = s->gameObject()->AddComponent<GoCenterOnChildButton>();
        button->window = page->transform();
        button->scrollViewPanel = view;
        if (r.withDisabledCentre) {
            auto* snap = view->gameObject()->AddComponent<SnapToChild>();
            // Disabled but still assigned to the button: having a centring component, even one
            // that is off, keeps the button from falling back to the spring.
            snap->setEnabled(false);
            button->center = snap;
        }
        Click(0, -400);
        Seconds(2.0f);
        const Vector3 at = view->transform()->localPosition();
        EXPECT_NEAR(at.x, r.end.x, 1.0f);
        EXPECT_NEAR(at.y, r.end.y, 1.0f);
        DestroyImmediate(view->gameObject());
        DestroyImmediate(s->gameObject());
    }
}

TEST_F(WidgetHelpersTest, ScrollDeciderLetsOnlyHorizontalDragsScroll) {
    struct Row {
        float dx, dy;
        bool moves;
    };
    for (const Row& r : {Row{150, 20, true}, Row{-150, 0, true}, Row{20, 150, false}}) {
        SCOPED_TRACE(r.dx);
        Panel* view = MakePanel("View", 1, panel->gameObject());
        view->clipping = Panel::Clipping::SoftClip;
        view->setBaseClipRegion({0, 0, 600, 400});
        auto* sv = view->gameObject()->AddComponent<ScrollArea>();
        // The view itself may move both ways, so it is the decider and not the movement setting
        // that stops the vertical drag.
        sv->movement = ScrollArea::Movement::Unrestricted;
        sv->restrictWithinPanel = false;
        view->gameObject()->AddComponent<HitBox>()->size = {600, 400, 0};
        view->gameObject()->AddComponent<ScrollDecider>();
        Drag(0, 0, r.dx, r.dy);
        const Vector3 at = view->transform()->localPosition();
        if (r.moves) {
            // Asks for the right direction and at least 60 units of the 150 dragged, not for an
            // exact resting place.
            EXPECT_GT(std::fabs(at.x), 60.0f);
            EXPECT_FLOAT_EQ(std::copysign(1.0f, at.x), std::copysign(1.0f, r.dx));
        } else {
            // The refused drag also had 20 units across, and even that part must not leak into the
            // view's position.
            EXPECT_FLOAT_EQ(at.x, 0.0f);
            EXPECT_FLOAT_EQ(at.y, 0.0f);
        }
        DestroyImmediate(view->gameObject());
    }
}

TEST_F(WidgetHelpersTest, ResetScrollViewCentresTheFirstPageAfterATenth) {
    Panel* view = MakePanel("View", 1, panel->gameObject());
    view->clipping = Panel::Clipping::SoftClip;
    view->setBaseClipRegion({0, 0, 400, 300});
    view->gameObject()->AddComponent<ScrollArea>()->movement = ScrollArea::Movement::Horizontal;
    GameObject* content = GameObject::Create("Pages", view->transform());
    content->AddComponent<SnapToChild>();
    std::vector<GameObject*> pages;
    for (int i = 0; i < 3; ++i) pages.push_back(MakeWidget("Page", content, {500.0f * i, 0, 0}, 400, 300)->gameObject());
    // Distance from the page's centre to the middle of the view in world space. Corners 0 and 2
    // lie diagonally opposite, so half the sum of their x values is the middle.
    auto centreOffset = [&](GameObject* page) {
        const auto c = view->worldCorners();
        return page->transform()->position().x - (c[0].x + c[2].x) * 0.5f;
    };
    // Two page widths of 500 bring the third page to the centre. The assertion after the wait
    // makes sure of this start; without it, finding the first page centred at the end would prove
    // nothing.
    view->gameObject()->GetComponent<ScrollArea>()->MoveRelative({-1000, 0, 0});
    Seconds(1.0f);
    ASSERT_NEAR(centreOffset(pages[2]), 0.0f, 1.0f) << "the last page shows";
    auto* reset = view->gameObject()->AddComponent<ResetScrollView>();
    reset->gameObject()->SetActive(false);
    reset->gameObject()->SetActive(true);  // enabled again: the pending reset starts over
    // 0.06 s is short of the 0.1 s wait, so the last page still has to be in place; the two
    // seconds after it leave time for the spring to settle.
    Seconds(0.06f);
    EXPECT_NEAR(centreOffset(pages[2]), 0.0f, 1.0f) << "waits 0.1 s";
    Seconds(2.0f);
    EXPECT_NEAR(centreOffset(pages[0]), 0.0f, 1.0f);
}

TEST_F(WidgetHelpersTest, NestedTileGivesTheDragToTheParentViewAlongItsAxis) {
    GameObject* outer = panel->gameObject();
    auto* view = outer->AddComponent<ScrollArea>();
    view->movement = ScrollArea::Movement::Horizontal;
    // Marks the outer view as the one to hand drags to. The tile's lookup passes over the inner
    // view, although that one is nearer.
    outer->AddComponent<UIParentScrollView>();
    GameObject* inner = MakePanel("Inner", 1, outer)->gameObject();
    inner->AddComponent<ScrollArea>()->movement = ScrollArea::Movement::Vertical;
    auto* tile = MakeWidget("Tile", inner, {}, 100, 100)->gameObject()->AddComponent<LockScrollView>();
    EXPECT_EQ(tile->scrollView.get(), view) << "the marked parent, not the nearest view";
    struct Row {
        Vector2 delta;
        bool enabled;
    };
    // The sizes are compared without their signs, and a tie goes to the horizontal view: (5, 5)
    // and (-8, 2) enable it, (1, 5) and (0, -3) switch it off. The same tile serves all the rows,
    // so the second one also shows that a view switched off earlier comes back.
    for (const Row& r : {Row{{1, 5}, false}, Row{{5, 5}, true}, Row{{-8, 2}, true}, Row{{0, -3}, false}}) {
        tile->OnDrag(r.delta);
        EXPECT_EQ(view->enabled(), r.enabled) << r.delta.x << "," << r.delta.y;
    }
}

TEST_F(WidgetHelpersTest, SmallWidgetBehaviours) {
    // A touch area 1.2 times the widget, replacing the old box.
    Sprite* s = MakeWidget("Small", panel->gameObject(), {}, 100, 50);
    AddCollider(s);
    s->gameObject()->AddComponent<UIColliderFix>();
    // A frame has to pass before counting the boxes, so that the replaced one is gone and a single
    // box remains.
    Frames(1);
    auto boxes = s->gameObject()->GetComponents<HitBox>();
    ASSERT_EQ(boxes.size(), 1u);
    // 100 * 1.2 = 120 and 50 * 1.2 = 60; the depth stays at 0.
    EXPECT_EQ(boxes[0]->size, Vector3(120, 60, 0));

    // Shown for a second each time it is enabled; disabling shows it again.
    auto* flash = s->gameObject()->AddComponent<AutoDisableWidget>();
    EXPECT_TRUE(s->enabled());
    // Two frames more than the second for which the widget stays visible.
    Seconds(1.04f);
    EXPECT_FALSE(s->enabled());
    flash->setEnabled(false);
    EXPECT_TRUE(s->enabled());
    // Longer than one full showing, so a hide timer that outlived the disable would have fired by
    // now.
    Seconds(1.2f);
    EXPECT_TRUE(s->enabled()) << "no hide left pending";
    GameObject* bare = GameObject::Create("Bare", panel->gameObject()->transform());
    auto* lonely = bare->AddComponent<AutoDisableWidget>();
    EXPECT_FALSE(lonely->enabled()) << "without a widget it switches itself off";

    // The next fade-in starts from 0.
    s->gameObject()->AddComponent<ResetUIAlphaOnDisable>();
    s->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(s->alpha(), 0.0f);
}

}  // namespace
