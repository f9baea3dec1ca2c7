/*
 * Builds small widget trees and compares their positions, sizes and batched quads with figures
 * worked out by hand. The tests create objects under the fixture's root, then either advance the
 * engine with Frames or call WidgetSystem::LayoutNow to get a draw list without running a frame.
 * ScrollTest adds a shared list of rows whose view is moved by simulated touches. Plain quads take
 * four vertices in draw order, so a vertex index tells which sprite it belongs to. The sound
 * player and draw handler are static state holding references to locals, so the tests that set
 * them clear them before returning.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragToScroll.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/ScrollSpring.h"
#include "engine/ui/SnapToChild.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WidgetTools.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace {
using Phase = TouchEvent::Phase;

// "box" is 32 x 32 with 8-unit borders and "dot" is 16 x 16 without borders. The quad counts and
// corner sizes expected below depend on these numbers.
std::shared_ptr<SpriteAtlas> TestAtlas() {
    auto tex = std::make_shared<Texture2D>(64, 64, false);
    return SpriteAtlas::Create(tex, {{"box", 0, 0, 32, 32, 8, 8, 8, 8}, {"dot", 32, 0, 16, 16}});
}

class LayoutTest : public WidgetFixture {};

// Checks which children take a cell, first through a direct Reposition call and then through the
// repositionNow flag, which the grid acts on during a frame.
TEST_F(LayoutTest, GridSkipsInactiveChildrenAndOnesDestroyedThisFrame) {
    GameObject* gridGo = GameObject::Create("Grid", root->transform());
    GridLayout* grid = gridGo->AddComponent<GridLayout>();
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    grid->maxPerLine = 2;
    std::vector<GameObject*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(GameObject::Create("c" + std::to_string(i), gridGo->transform()));
    kids[1]->SetActive(false);
    // Destroy is deferred, so the grid still finds this child and has to leave it out itself. If
    // it were counted, child 3 would land in the second row.
    Destroy(kids[2]);  // still in the hierarchy until the end of the frame
    grid->Reposition();
    // Survivors 0, 3, 4, 5 fill cells (0,0) (1,0) (0,1) (1,1).
    EXPECT_EQ(kids[0]->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(kids[3]->transform()->localPosition(), Vector3(100, 0, 0));
    EXPECT_EQ(kids[4]->transform()->localPosition(), Vector3(0, -50, 0));
    EXPECT_EQ(kids[5]->transform()->localPosition(), Vector3(100, -50, 0));
    EXPECT_EQ(grid->GetChildList().size(), 4u);

    // Centred pivot, vertical arrangement: the block is centred on the grid's origin.
    grid->arrangement = GridLayout::Arrangement::Vertical;
    // With no limit per line, the four survivors form one column of 4 x 50 = 200 units. Centred,
    // it runs from 100 to -100, so the first cell's centre is 100 - 25 = 75 and the last is at
    // -75.
    grid->pivot = Widget::Pivot::Center;
    grid->maxPerLine = 0;
    grid->repositionNow = true;
    Frames(1);
    EXPECT_EQ(kids[0]->transform()->localPosition(), Vector3(0, 75, 0));
    EXPECT_EQ(kids[5]->transform()->localPosition(), Vector3(0, -75, 0));
}

// A vertical list of ten 100-unit rows in a 400 x 300 view.
class ScrollTest : public WidgetFixture {
protected:
    // Row i is centred at y = 100 - 100 * i, so the content runs from 150 down to -850 while the
    // view shows 150 to -150. The rows need colliders to be hit by touches and DragToScroll to
    // pass drags on to the scroll area.
    void SetUp() override {
        WidgetFixture::SetUp();
        view = MakePanel("View", 1);
        view->clipping = Panel::Clipping::SoftClip;
        // Without a soft border, the edges used in the expectations stay at exactly 150 and -150.
        view->clipSoftness = {0, 0};
        view->setBaseClipRegion({0, 0, 400, 300});
        scroll = view->gameObject()->AddComponent<ScrollArea>();
        scroll->movement = ScrollArea::Movement::Vertical;
        GameObject* content = GameObject::Create("Content", view->transform());
        for (int i = 0; i < 10; ++i) {
            Sprite* row = MakeWidget(("row" + std::to_string(i)).c_str(), content,
                                       {0, 100.0f - 100.0f * i, 0}, 380, 100);
            AddCollider(row);
            row->gameObject()->AddComponent<DragToScroll>();
            rows.push_back(row);
        }
        // Row 1 is centred at y = 0, so a touch at (0, 0) presses this button. A drag starting
        // there can therefore show whether scrolling also causes a click.
        button = rows[1]->gameObject()->AddComponent<Button>();
        BoundCall::Add(button->onClick, BoundCall([this] { ++clicks; }));
        Frames(1);
        scroll->ResetPosition();
    }
    // The bounds are relative to the view, and the view itself moves when the list scrolls. Adding
    // its local y gives the height of the content's top edge on screen.
    float ContentTop() { return scroll->bounds().max().y + view->transform()->localPosition().y; }

    Panel* view = nullptr;
    ScrollArea* scroll = nullptr;
    std::vector<Sprite*> rows;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, ResetPutsTheTopOfTheContentAtTheTopOfTheView) {
    EXPECT_NEAR(ContentTop(), 150.0f, 0.01f);
    // The clip area stays put on screen while the content moved.
    std::array<Vector3, 4> c = view->worldCorners();
    // Corner 1 is at the top of the clip area and corner 0 at the bottom.
    EXPECT_NEAR(c[1].y, 150.0f, 0.01f);
    EXPECT_NEAR(c[0].y, -150.0f, 0.01f);
}

// Drags row 1 upwards in two steps, lets go and watches the list glide on. Touch positions are
// absolute, so the expected offsets are measured from the first touch and not added up step by
// step.
TEST_F(ScrollTest, DragFollowsTheTouchThenGlidesAndNoClickFollows) {
    const float y0 = view->transform()->localPosition().y;
    Touch(0, Phase::Began, 0, 0);  // on row 1
    Frames(1);
    Touch(0, Phase::Moved, 0, 60);
    Frames(1);
    EXPECT_NEAR(view->transform()->localPosition().y - y0, 60.0f, 0.01f);  // the whole drag, not past the threshold
    Touch(0, Phase::Moved, 3, 160);
    Frames(1);
    EXPECT_NEAR(view->transform()->localPosition().y - y0, 160.0f, 0.01f);
    EXPECT_NEAR(view->transform()->localPosition().x, 0.0f, 0.01f);  // vertical only
    Touch(0, Phase::Ended, 3, 160);
    Frames(1);
    // Taken after the release has been processed, so the later comparison measures the glide alone
    // and not the last drag step.
    const float released = view->transform()->localPosition().y;
    EXPECT_GT(scroll->currentMomentum().y, 0.0f);
    Frames(60);
    EXPECT_GT(view->transform()->localPosition().y, released + 5.0f);  // glided on
    EXPECT_EQ(clicks, 0);
    // The visible window (clip offset) followed the content the other way.
    EXPECT_NEAR(view->clipOffset().y, -(view->transform()->localPosition().y), 0.01f);
}

// Covers both ways back into the view: the spring that runs over several frames after a release,
// and the immediate correction made by RestrictWithinBounds.
TEST_F(ScrollTest, OverDragSpringsBackInsideTheView) {
    // Pull the top of the list down by 200 units.
    Touch(0, Phase::Began, 0, 0);
    Touch(0, Phase::Moved, 0, -100);
    Frames(1);
    Touch(0, Phase::Moved, 0, -200);
    Frames(1);
    // The content's top started at 150. Following the finger fully would put it at -50, so a value
    // between -50 and 50 means that it moved more than half the way but lagged behind.
    EXPECT_LT(ContentTop(), 150.0f - 100.0f);  // moved down, past the edge
    EXPECT_GT(ContentTop(), 150.0f - 200.0f);  // but with resistance
    Touch(0, Phase::Ended, 0, -200);
    Frames(2);
    EXPECT_NE(view->GetComponent<ScrollSpring>(), nullptr);
    Frames(90);
    EXPECT_NEAR(ContentTop(), 150.0f, 0.5f);
    // The spring component stays on the view when it has finished and is merely disabled, so its
    // presence alone doesn't mean that the list is moving.
    EXPECT_FALSE(view->GetComponent<ScrollSpring>()->enabled());

    // Past the bottom, it comes back so the last row ends at the bottom edge.
    scroll->MoveRelative({0, 2000, 0});
    // No frame runs before the check, so the correction has to be immediate. The push lifts the
    // content's bottom from about -850 to 1150, and the correction brings it down 1300 units to
    // -150.
    scroll->RestrictWithinBounds(true);
    EXPECT_NEAR(scroll->bounds().min().y + view->transform()->localPosition().y, -150.0f, 0.5f);
}

// The snapping component goes on the rows' parent and picks among its children. It first chooses
// the nearest row by itself, then is told which one to centre.
TEST_F(ScrollTest, CenterOnChildReportsTheCentredRow) {
    SnapToChild* centre = rows[0]->transform()->parent()->gameObject()->AddComponent<SnapToChild>();
    GameObject* reported = nullptr;
    // The address of the local serves as the subscriber's key, and the callback stores the object
    // that was reported.
    centre->onCenter.Subscribe(&reported, [&](GameObject* go) { reported = go; });
    Frames(60);
    // Row 0 sat at the top (its centre 100 above the view's centre): row 1 is nearest the centre.
    EXPECT_EQ(centre->centeredObject(), rows[1]->gameObject());
    EXPECT_EQ(reported, rows[1]->gameObject());
    EXPECT_NEAR(rows[1]->transform()->position().y, 0.0f, 0.5f);
    // Row 5 lies at 100 - 500 = -400 in the content, so the list has to scroll up by about 400
    // units to bring it to the middle.
    centre->CenterOn(rows[5]->transform());
    Frames(90);
    EXPECT_NEAR(rows[5]->transform()->position().y, 0.0f, 0.5f);
    EXPECT_EQ(reported, rows[5]->gameObject());
}

// Follows three overlapping sprites through sorting, alpha and clipping. Panel depth decides first
// and widget depth only orders sprites within a panel, which is why B is drawn last despite having
// the lowest widget depth.
TEST_F(LayoutTest, PanelAlphaDepthOrderAndClipping) {
    auto atlas = TestAtlas();
    Panel* back = MakePanel("Back", 5);
    Panel* front = MakePanel("Front", 1);
    front->setDepth(9);  // depth changes reorder the panels
    Sprite* a = MakeWidget("A", back->gameObject(), {}, 100, 100, 3);
    Sprite* b = MakeWidget("B", front->gameObject(), {}, 100, 100, 0);
    Sprite* c = MakeWidget("C", back->gameObject(), {}, 100, 100, 1);
    // The "dot" sprite has no borders, so each widget gives one quad and the three start at
    // vertices 0, 4 and 8.
    for (Sprite* s : {a, b, c}) {
        s->setAtlas(atlas);
        s->setSpriteName("dot");
    }
    back->setAlpha(0.5f);
    a->setAlpha(0.5f);
    const DrawList& list = WidgetSystem::LayoutNow();
    ASSERT_EQ(list.quadCount(), 3);
    // Back panel first (depth 5), its widgets by depth: C then A; then the front panel's B.
    EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.5f);   // C: 1 x 0.5
    EXPECT_FLOAT_EQ(list.vertices[4].color.a, 0.25f);  // A: 0.5 x 0.5
    EXPECT_FLOAT_EQ(list.vertices[8].color.a, 1.0f);   // B
    // The sprites share one atlas, yet the two panels are not merged into a single call.
    EXPECT_EQ(list.calls.size(), 2u);                  // one per panel

    // Clipped out of view: not drawn and not visible.
    front->clipping = Panel::Clipping::SoftClip;
    // The region is given as centre and size, so it spans x 450 to 550, while B spans -50 to 50.
    front->setBaseClipRegion({500, 0, 100, 100});
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(WidgetSystem::LayoutNow().quadCount(), 2);
    // The offset moves the window's centre to 500 - 450 = 50, so it spans 0 to 100 and overlaps
    // the right half of B. These edges come back as x and z of the clip rectangle.
    front->setClipOffset({-450, 0});  // slide the window over it
    EXPECT_TRUE(b->isVisible());
    const DrawList& clipped = WidgetSystem::LayoutNow();
    EXPECT_EQ(clipped.quadCount(), 3);
    EXPECT_TRUE(clipped.calls.back().clipped);
    EXPECT_FLOAT_EQ(clipped.calls.back().clipRect.x, 0.0f);
    EXPECT_FLOAT_EQ(clipped.calls.back().clipRect.z, 100.0f);

    // An invisible panel draws nothing.
    back->setAlpha(0.0f);
    // A and C belong to the faded panel and drop out, which leaves B.
    EXPECT_EQ(WidgetSystem::LayoutNow().quadCount(), 1);
}

// Runs one 200 x 100 sprite through the drawing types and counts quads. Tiling repeats the 32-unit
// "box" and cuts the last tile short: 200 / 32 rounds up to 7 columns and 100 / 32 to 4 rows,
// giving 28.
TEST_F(LayoutTest, SpriteTypesAndFill) {
    auto atlas = TestAtlas();
    Panel* panel = MakePanel("Panel", 0);
    Sprite* s = MakeWidget("S", panel->gameObject(), {}, 200, 100);
    s->setAtlas(atlas);
    s->setSpriteName("box");
    struct Case {
        SpriteBase::Type type;
        SpriteBase::FillDirection dir;
        float fill;
        int quads;
    } cases[] = {
        {SpriteBase::Type::Simple, SpriteBase::FillDirection::Radial360, 1, 1},
        {SpriteBase::Type::Sliced, SpriteBase::FillDirection::Radial360, 1, 9},
        {SpriteBase::Type::Filled, SpriteBase::FillDirection::Horizontal, 0.25f, 1},
        {SpriteBase::Type::Filled, SpriteBase::FillDirection::Radial360, 0.5f, 3},  // to 3 o'clock corners
        {SpriteBase::Type::Filled, SpriteBase::FillDirection::Radial360, 0.0f, 0},
        {SpriteBase::Type::Tiled, SpriteBase::FillDirection::Radial360, 1, 7 * 4},
    };
    for (const Case& c : cases) {
        // Type, direction and amount are set for every case, so nothing carries over from the one
        // before.
        s->setType(c.type);
        s->setFillDirection(c.dir);
        s->setFillAmount(c.fill);
        EXPECT_EQ(WidgetSystem::LayoutNow().quadCount(), c.quads) << static_cast<int>(c.type) << " " << c.fill;
    }
    // Horizontal fill of a quarter ends a quarter of the way across.
    s->setType(SpriteBase::Type::Filled);
    s->setFillDirection(SpriteBase::FillDirection::Horizontal);
    s->setFillAmount(0.25f);
    const DrawList& l = WidgetSystem::LayoutNow();
    // Vertices 0 and 2 are opposite corners of a quad. The sprite runs from -100 to 100, and a
    // quarter of its 200 units ends at -100 + 50 = -50.
    EXPECT_FLOAT_EQ(l.vertices[0].position.x, -100.0f);
    EXPECT_FLOAT_EQ(l.vertices[2].position.x, -50.0f);
    // Sliced corners keep their 8-unit borders.
    s->setType(SpriteBase::Type::Sliced);
    const DrawList& sl = WidgetSystem::LayoutNow();
    // The first quad of a sliced sprite is a corner, which stays 8 x 8 although the sprite is much
    // larger than its 32-unit source.
    EXPECT_FLOAT_EQ(sl.vertices[2].position.x - sl.vertices[0].position.x, 8.0f);
    EXPECT_FLOAT_EQ(sl.vertices[2].position.y - sl.vertices[0].position.y, 8.0f);
}

// Puts one label through the four overflow modes in turn. Order matters, because the resizing
// modes change the label's own dimensions and later steps start from them.
TEST_F(LayoutTest, LabelOverflowModes) {
    Panel* panel = MakePanel("Panel", 0);
    TextLabel* l = MakeWidget<TextLabel>("L", panel->gameObject(), {}, 200, 40);
    // Stops here if no font was found, since the measurements below need one.
    ASSERT_NE(l->font(), nullptr) << "DejaVu fonts missing";
    l->setFontSize(30);
    l->setText("a rather long line of text that cannot fit");
    l->setOverflowMethod(TextLabel::Overflow::ShrinkContent);
    // Shrinking lowers the final size and leaves the requested 30 alone, so the next mode gets 30
    // back. The half unit of slack below allows for rounding.
    EXPECT_LT(l->finalFontSize(), 30.0f);
    EXPECT_LE(l->printedSize().x, 200.5f);
    EXPECT_LE(l->printedSize().y, 40.5f);

    l->setOverflowMethod(TextLabel::Overflow::ClampContent);
    EXPECT_FLOAT_EQ(l->finalFontSize(), 30.0f);
    EXPECT_EQ(l->processedLines().size(), 1u);  // one 30-unit line fits in 40
    EXPECT_LE(l->printedSize().x, 200.5f);

    l->setOverflowMethod(TextLabel::Overflow::ResizeHeight);
    EXPECT_GT(l->processedLines().size(), 2u);
    EXPECT_EQ(l->width(), 200);
    // The width is kept and the text wraps to at least three lines, so the height is at least 3 x
    // 30 = 90.
    EXPECT_GE(l->height(), 90);

    l->setOverflowMethod(TextLabel::Overflow::ResizeFreely);
    l->setText("one\nsecond line");
    EXPECT_EQ(l->processedLines().size(), 2u);
    // Here the box follows the text, so its width is that of the longest line.
    EXPECT_NEAR(l->width(), l->MeasureLine("second line", 30), 1.0f);

    // Glyph quads: letters only (the space has none), inside the label.
    l->setOverflowMethod(TextLabel::Overflow::ClampContent);
    // ResizeFreely has changed the box, so a known size is set before clamping again.
    l->SetDimensions(400, 40);
    l->setText("ab c");
    EXPECT_EQ(WidgetSystem::LayoutNow().quadCount(), 3);
}

// Anchors a bar to the root and resizes the screen under it, first with anchors that update every
// frame and then with anchors that apply at start.
TEST_F(LayoutTest, AnchorsFollowTheScreenEveryFrameOrOnlyAtStart) {
    Panel* panel = MakePanel("Panel", 0);
    Sprite* bar = MakeWidget("Bar", panel->gameObject(), {}, 10, 10);
    // The offsets are left, bottom, right and top, so the bar loses 10 units on either side: 1920
    // - 20 = 1900.
    bar->SetAnchor(root->transform(), 10, 0, -10, 0);
    // Ties the bottom edge to the target's top, 100 units below it. On a screen 1080 high the bar
    // runs from y = 440 to 540, so its centre is at 490.
    bar->bottomAnchor.Set(1.0f, -100);  // a 100-unit strip along the top edge
    Frames(1);
    EXPECT_EQ(bar->width(), 1900);
    EXPECT_EQ(bar->height(), 100);
    EXPECT_NEAR(bar->transform()->localPosition().y, 490.0f, 0.01f);
    ScreenRoot::SetScreenSize(1080, 1080);  // square window: 1080 units wide
    Frames(1);
    EXPECT_EQ(bar->width(), 1060);

    bar->updateAnchors = LayoutRect::AnchorUpdate::OnStart;
    ScreenRoot::SetScreenSize(1920, 1080);
    // Following the screen again would give 1900, so a width of 1060 shows that the old layout was
    // kept.
    Frames(2);
    EXPECT_EQ(bar->width(), 1060);  // no longer re-anchored
}

TEST_F(LayoutTest, WidgetSoundsPlayAtTheGlobalVolume) {
    std::vector<float> played;
    // Replaces real playback with a recorder of the final volumes.
    WidgetTools::SetSoundPlayer([&](const std::shared_ptr<AudioClip>&, float v, float) { played.push_back(v); });
    // The recorder never looks inside the clip, so a single byte stands behind the pointer. The
    // custom deleter casts it back, so that delete[] matches new char[] and no AudioClip
    // destructor runs.
    auto clip = std::shared_ptr<AudioClip>(reinterpret_cast<AudioClip*>(new char[1]), [](AudioClip* p) {
        delete[] reinterpret_cast<char*>(p);
    });
    WidgetTools::setSoundVolume(0.5f);
    WidgetTools::PlaySound(clip, 0.8f);
    // Neither the null clip nor the call at zero volume reaches the player, so one entry remains:
    // 0.5 x 0.8 = 0.4.
    WidgetTools::PlaySound(nullptr, 1.0f);
    WidgetTools::setSoundVolume(0.0f);
    WidgetTools::PlaySound(clip, 1.0f);
    // Volume and player are static, so they are restored before the ASSERT below, which would
    // leave the function early on failure.
    WidgetTools::setSoundVolume(1.0f);
    WidgetTools::SetSoundPlayer(nullptr);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FLOAT_EQ(played[0], 0.4f);
}

}  // namespace

namespace {
// Separates layout from batching: anchors must stay current while nobody draws, and the first
// drawn frame must not show stale geometry.
TEST_F(LayoutTest, FramesThatNothingDrawsStillLayOutAndTheFirstDrawnFrameShowsTheLayout) {
    Panel* panel = MakePanel("Hud", 0);
    Sprite* frame = MakeWidget("Frame", panel->gameObject(), {0, 0, 0}, 200, 100);
    Sprite* fill = MakeWidget("Fill", panel->gameObject(), {500, 500, 0}, 10, 10);
    frame->setAtlas(TestAtlas());
    frame->setSpriteName("box");
    fill->setAtlas(TestAtlas());
    fill->setSpriteName("dot");
    fill->SetAnchor(frame->transform(), 10, 10, -10, -10);

    // No renderer and no draw handler: no geometry is batched, yet anchors follow their target.
    Frames(1);
    EXPECT_EQ(WidgetSystem::drawList().quadCount(), 0);
    frame->transform()->setLocalPosition({300, 0, 0});
    frame->SetDimensions(400, 200);
    Frames(1);
    // The fill is inset by 10 on each side: 400 - 20 = 380 by 200 - 20 = 180, with the same centre
    // as the frame.
    EXPECT_EQ(fill->width(), 380);
    EXPECT_EQ(fill->height(), 180);
    EXPECT_EQ(fill->transform()->localPosition(), Vector3(300, 0, 0));

    // Once something draws, the widgets come in with the current layout.
    int quads = -1;
    float left = 0, right = 0;
    WidgetSystem::SetDrawHandler([&](const DrawList& list) {
        quads = list.quadCount();
        // The search starts from a real vertex because the geometry lies wholly right of zero.
        // Starting from 0 would leave the left edge at 0 instead of 100.
        left = right = list.vertices.empty() ? 0.0f : list.vertices.front().position.x;
        for (const WidgetVertex& v : list.vertices) {
            left = std::min(left, v.position.x);
            right = std::max(right, v.position.x);
        }
    });
    Frames(1);
    // The handler refers to locals of this test, so it is removed before they go out of scope.
    WidgetSystem::SetDrawHandler(nullptr);
    EXPECT_GT(quads, 1);
    EXPECT_FLOAT_EQ(left, 100.0f);  // the frame's left edge: 300 - 400 / 2
    EXPECT_FLOAT_EQ(right, 500.0f);
}
}  // namespace
