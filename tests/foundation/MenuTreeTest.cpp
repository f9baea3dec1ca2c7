// The animated window on plain objects: its fade and zoom by direction, the close that lands
// 0.3 s later, a reopen that cancels a pending close, and the order and timing of the tiles.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScaleAnimation.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuTree.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

// Seconds() converts durations with this step, so it has to match the frame length that Frames()
// advances: 0.16 s becomes 8 frames and 0.06 s becomes 3.
constexpr float kFrame = 0.02f;

class MenuTreeTest : public EngineFixture {
protected:
    static GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent ? parent->transform() : nullptr);
    }
    // The object is switched off before the component is added, so the window starts closed and
    // Open is what first activates it.
    static MenuTree* Window(const std::string& name) {
        GameObject* go = Make(name);
        go->SetActive(false);
        return go->AddComponent<MenuTree>();
    }
    static MenuNode* Tile(GameObject* parent, const std::string& name, float x = 0) {
        GameObject* go = Make(name, parent);
        go->transform()->setLocalPosition({x, 0, 0});
        return go->AddComponent<MenuNode>();
    }
    // Rounding matters here: a quotient such as 0.06 / 0.02 may land just under 3, and plain
    // truncation would then run a frame too few.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    // Reads x alone, which is enough as long as the zooms scale evenly on all axes.
    static float Scale(Component* c) { return c->transform()->localScale().x; }
    // A window that never got a panel counts as fully opaque, so the check under an inactive
    // parent holds with or without one.
    static float Alpha(MenuTree* w) { return w->panel() ? w->panel()->alpha() : 1.0f; }
    // A pop has started on the tile: its scale tween runs.
    static bool Popping(MenuNode* n) {
        for (ScaleAnimation* t : n->gameObject()->GetComponents<ScaleAnimation>())
            if (t->enabled()) return true;
        return false;
    }
};

TEST_F(MenuTreeTest, AWindowThatDoesNotAnimateShowsAndHidesAtOnce) {
    MenuTree* w = Window("Plain");
    w->shouldAnimate = false;
    MenuNode* tile = Tile(w->gameObject(), "Tile");
    // Both passes use the same window, so the second one also covers opening again after an
    // immediate close.
    for (bool kucult : {false, true}) {
        SCOPED_TRACE(kucult);
        w->Open(kucult);
        EXPECT_TRUE(w->gameObject()->activeSelf());
        EXPECT_TRUE(w->isOpen());
        Seconds(1);
        EXPECT_EQ(w->panel(), nullptr) << "no panel is added, no fade";
        EXPECT_FLOAT_EQ(Scale(w), 1);
        EXPECT_FLOAT_EQ(Scale(tile), 1);
        EXPECT_FALSE(Popping(tile));
        w->Close(kucult);
        EXPECT_FALSE(w->gameObject()->activeSelf());
    }
}

TEST_F(MenuTreeTest, UnderAnInactiveParentTheWindowShowsPlainlyWhenTheParentDoes) {
    GameObject* parent = Make("HiddenParent");
    parent->SetActive(false);
    MenuTree* w = Window("Child");
    w->transform()->SetParent(parent->transform());
    w->Open(false);  // no routine can run here: nothing may stay faded out
    parent->SetActive(true);
    Seconds(1);
    EXPECT_TRUE(w->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(Alpha(w), 1);
    EXPECT_FLOAT_EQ(Scale(w), 1);
    // The parent goes inactive first, so the close has no routine to run. activeSelf is the
    // telling check, because activeInHierarchy would be false under this parent anyway.
    parent->SetActive(false);
    w->Close(true);
    EXPECT_FALSE(w->gameObject()->activeSelf()) << "a close that cannot animate lands at once";
}

TEST_F(MenuTreeTest, OpeningFadesAndZoomsFromTheSideOfItsDirection) {
    const struct {
        // Going forward grows the window from 0.5 and the tiles from 0.7; going back shrinks them
        // from 1.7 and 1.22. Both end at 1.
        bool kucult;
        float windowFrom, tileFrom;
    } rows[] = {{false, 0.5f, 0.7f}, {true, 1.7f, 1.22f}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kucult);
        MenuTree* w = Window(row.kucult ? "Back" : "Forward");
        MenuNode* tile = Tile(w->gameObject(), "Tile");
        w->Open(row.kucult);
        EXPECT_TRUE(w->gameObject()->activeSelf());
        ASSERT_NE(w->panel(), nullptr) << "a panel is added for the fade";
        EXPECT_FLOAT_EQ(Alpha(w), 0);
        EXPECT_FLOAT_EQ(Scale(w), row.windowFrom);
        EXPECT_EQ(w->buyult, !row.kucult);
        // 8 frames, so the opening is still inside its 0.2 s wait and must show its starting
        // values.
        Seconds(0.16f);
        EXPECT_FLOAT_EQ(Scale(w), row.windowFrom) << "nothing moves before 0.2 s";
        EXPECT_FLOAT_EQ(Alpha(w), 0);
        // 3 more frames make 0.22 s, which falls between the preparation at 0.2 s and the first
        // pop at 0.23 s. A longer step would catch the tile already growing.
        Seconds(0.06f);  // past 0.2 s: the tiles are prepared, the pops wait 0.03 s more
        EXPECT_FLOAT_EQ(Scale(tile), row.tileFrom);
        ASSERT_EQ(w->effectObjs.size(), 1u);
        Seconds(1);
        EXPECT_FLOAT_EQ(Alpha(w), 1);
        EXPECT_FLOAT_EQ(Scale(w), 1);
        EXPECT_FLOAT_EQ(Scale(tile), 1);
        EXPECT_FALSE(w->isOpening());
    }
}

TEST_F(MenuTreeTest, ClosingLeavesTheWindowActiveForThreeTenthsOfASecond) {
    for (bool kucult : {true, false}) {
        SCOPED_TRACE(kucult);
        MenuTree* w = Window("Closing");
        w->Open(false);
        Seconds(1);
        w->Close(kucult);
        EXPECT_TRUE(w->isClosing());
        EXPECT_FALSE(w->isOpen()) << "a closing window no longer counts as open";
        // 14 frames reach 0.28 s, where the fade is practically over but the window must still be
        // active; the 2 frames below reach 0.32 s and pass the 0.3 s limit.
        Seconds(0.28f);
        EXPECT_TRUE(w->gameObject()->activeSelf());
        EXPECT_LT(Alpha(w), 0.01f);
        Seconds(0.04f);
        EXPECT_FALSE(w->gameObject()->activeSelf());
        // The scale is read after the deactivation: the window is left at the end of its zoom and
        // is not put back to 1.
        EXPECT_NEAR(Scale(w), kucult ? 0.5f : 1.7f, 0.02f) << "going back shrinks, going forward grows";
    }
}

TEST_F(MenuTreeTest, AReopenCancelsAPendingCloseAndACloseAPendingOpen) {
    MenuTree* w = Window("Main");
    w->Open(false);
    Seconds(1);

    w->Close(true);  // the back stack closes and reopens the main window in one frame
    w->Open(true);
    // A full second outlasts the 0.3 s of a close, so one that was still pending would have
    // switched the window off by the check below.
    Seconds(1);
    EXPECT_TRUE(w->gameObject()->activeSelf()) << "the cancelled close must not deactivate it";
    EXPECT_FLOAT_EQ(Alpha(w), 1);
    EXPECT_FLOAT_EQ(Scale(w), 1);

    w->Close(false);
    Seconds(0.1f);
    w->Open(true);  // reopened halfway through the fade
    Seconds(1);
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(w), 1);
    EXPECT_FLOAT_EQ(Scale(w), 1);

    w->Open(false);
    // 5 frames make 0.1 s, so the opening is still waiting for its 0.2 s mark and alpha is 0 when
    // the close comes in.
    Seconds(0.1f);
    w->Close(true);  // closed before its opening routine fades it in
    // Stops as soon as the window goes inactive. The cap of 20 frames is 0.4 s, longer than a
    // close takes, so a close that never lands fails the check after the loop and does not hang
    // the test.
    for (int i = 0; i < 20 && w->gameObject()->activeSelf(); ++i) {
        Frames(1);
        EXPECT_LT(Alpha(w), 0.01f) << "the cancelled opening must not fade it in while it closes";
    }
    EXPECT_FALSE(w->gameObject()->activeSelf());
}

TEST_F(MenuTreeTest, TheClickedTilePopsFirstThenTheOthersInOrder) {
    MenuTree* w = Window("Tracks");
    // A clipped list: the last tile lies outside its visible area, one tile is inactive.
    GameObject* list = Make("List", w->gameObject());
    Panel* clip = list->AddComponent<Panel>();
    clip->clipping = Panel::Clipping::SoftClip;
    // The tiles from -300 to 300 fall inside this 800 wide region, the one at 2000 does not.
    clip->setBaseClipRegion({0, 0, 800, 200});
    std::vector<MenuNode*> tiles = {Tile(list, "A", -300), Tile(list, "B", -100), Tile(list, "C", 100),
                                    Tile(list, "Clicked", 300)};
    // Placed in the middle of the visible area, so being inactive is the only thing that can keep
    // it from popping.
    MenuNode* hidden = Tile(list, "Inactive", 0);
    hidden->gameObject()->SetActive(false);
    MenuNode* outside = Tile(list, "Outside", 2000);
    // Starts away from 1, so that the reset to 1 can be seen on a tile that never pops.
    outside->transform()->setLocalScale({0.9f, 0.9f, 0.9f});
    MenuNode* clicked = tiles[3];

    // Read before Open, so the start times below are measured from the moment of opening.
    const float opened = Time::unscaledTime();
    w->Open(false, clicked);
    std::map<MenuNode*, float> startedAt;
    // 100 frames are 2 s, well past the last expected start: the four pops are due at about 0.23,
    // 0.37, 0.46 and 0.55 s.
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        // Keeps the first frame in which a tile's tween is seen running. A start is noticed at the
        // next frame at the latest, hence the tolerance of one frame in the checks below.
        for (MenuNode* n : tiles)
            if (!startedAt.count(n) && Popping(n)) startedAt[n] = Time::unscaledTime();
        EXPECT_FALSE(Popping(outside)) << "a tile out of sight does not pop";
    }
    // The clicked tile was added last of the four and still has to come first; the rest keep their
    // order in the list.
    const std::vector<MenuNode*> expectedOrder = {clicked, tiles[0], tiles[1], tiles[2]};
    EXPECT_EQ(w->effectObjs, expectedOrder);
    ASSERT_EQ(startedAt.size(), 4u);
    EXPECT_NEAR(startedAt[clicked] - opened, 0.23f, kFrame + 0.001f) << "0.2 s, then 0.03 s";
    // 0.14 s is the usual gap of 0.09 s between tiles plus the extra 0.05 s after the clicked one.
    EXPECT_NEAR(startedAt[tiles[0]] - startedAt[clicked], 0.14f, kFrame + 0.001f) << "the clicked tile waits 0.05 s more";
    EXPECT_NEAR(startedAt[tiles[1]] - startedAt[tiles[0]], 0.09f, kFrame + 0.001f);
    EXPECT_NEAR(startedAt[tiles[2]] - startedAt[tiles[1]], 0.09f, kFrame + 0.001f);
    EXPECT_FLOAT_EQ(Scale(outside), 1) << "every tile is reset to 1, only visible ones shrink and pop";
    EXPECT_FLOAT_EQ(Scale(hidden), 1);
    EXPECT_FALSE(Popping(hidden));
    for (MenuNode* n : tiles) EXPECT_FLOAT_EQ(Scale(n), 1) << n->gameObject()->name();
}

}  // namespace
