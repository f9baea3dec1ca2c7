// Every widget kind on one screen, rendered offscreen through the GL backend and written to
// ui_showcase.png in the build directory for a person to judge.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/DragToScroll.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextureImage.h"
#include "engine/ui/ToggleControl.h"
#include "engine/ui/TouchRouter.h"

namespace {

// Builds one screen out of sprites, labels and interactive widgets, renders it offscreen, saves
// the picture and probes a few pixels. SetUp must bring up the engine and the renderer and load
// the atlas before a widget is made, as the sprite helper hands that shared atlas to its sprites.
// The test then assembles the scene under one main panel, with the scrolling list in a second
// panel. It steps the engine, scrolls the list, steps again and only then takes the screenshot and
// reads the pixels back.
class WidgetShowcaseTest : public ::testing::Test {
protected:
    // A failed assertion here is fatal, so the test body is skipped when the renderer or the atlas
    // is not available; TearDown still runs.
    void SetUp() override {
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(1.0 / 30.0));
        SceneManager::ClearRegistry();
        // Offscreen GL at the default 1280x720.
        ASSERT_TRUE(RenderSystem::Init({.backend = RenderBackendKind::GL, .headless = true}))
            << "GL renderer failed to start";
        atlas = SpriteAtlas::Load(RALLY_UI_ATLAS_DIR "/atlas.png", RALLY_UI_ATLAS_DIR "/atlas.json");
        ASSERT_NE(atlas, nullptr);
    }
    void TearDown() override {
        // The engine is reset while the renderer is still up, so anything its objects do on their
        // way out comes before the shutdown.
        Engine::Get().ResetForTests();
        RenderSystem::Shutdown();
    }
    // The one name serves both as the object's name and as the sprite looked up in the atlas, so
    // it must be an atlas entry. The position is local to the parent, in UI units.
    Sprite* MakeSprite(GameObject* parent, const char* name, Vector3 pos, int w, int h, int depth,
                     SpriteBase::Type type = SpriteBase::Type::Simple) {
        GameObject* go = GameObject::Create(name, parent->transform());
        go->transform()->setLocalPosition(pos);
        Sprite* s = go->AddComponent<Sprite>();
        s->setAtlas(atlas);
        s->setSpriteName(name);
        s->setType(type);
        s->SetDimensions(w, h);
        s->setDepth(depth);
        return s;
    }
    // Here w and h are the box the text has to fit and size is the font size. No alignment or
    // overflow mode is set, so the label's defaults apply unless the caller changes them.
    TextLabel* Label(GameObject* parent, const std::string& text, Vector3 pos, int w, int h, int size, int depth,
                   Color c = Color::white()) {
        GameObject* go = GameObject::Create("Label", parent->transform());
        go->transform()->setLocalPosition(pos);
        TextLabel* l = go->AddComponent<TextLabel>();
        l->SetDimensions(w, h);
        l->setFontSize(size);
        l->setText(text);
        l->setColor(c);
        l->setDepth(depth);
        return l;
    }
    std::shared_ptr<SpriteAtlas> atlas;
};

TEST_F(WidgetShowcaseTest, EveryWidgetKindRendersToAScreenshot) {
    GameObject* root = GameObject::Create("UI Root");
    root->AddComponent<ScreenRoot>();
    root->AddComponent<TouchRouter>();
    GameObject* main = GameObject::Create("Main", root->transform());
    main->AddComponent<Panel>()->setDepth(0);

    // Window background and title.
    MakeSprite(main, "panel", {0, 0, 0}, 1800, 1000, 0, SpriteBase::Type::Sliced);
    TextLabel* title = Label(main, "Widget kit", {0, 440, 0}, 800, 70, 56, 5);
    title->effectStyle = TextLabel::Effect::Shadow;

    // Buttons: normal, hovered look, disabled.
    const char* names[] = {"button_orange", "button_green", "button"};
    const char* texts[] = {"RACE", "GARAGE", "LOCKED"};
    for (int i = 0; i < 3; ++i) {
        // The rows sit at y 300, 190 and 80; at 90 units high they leave gaps of 20.
        Sprite* b = MakeSprite(main, names[i], {-640, 300 - i * 110.0f, 0}, 360, 90, 2, SpriteBase::Type::Sliced);
        b->gameObject()->AddComponent<HitBox>();
        // The hit box must already be on the object, since this call fits it to the sprite's 360 x
        // 90.
        b->ResizeCollider();
        Button* btn = b->gameObject()->AddComponent<Button>();
        Label(b->gameObject(), texts[i], {}, 340, 60, 40, 3, i == 2 ? Color::black() : Color::white());
        if (i == 2) btn->setIsEnabled(false);
    }
    // Multi-line label, shrink to fit, alignment.
    TextLabel* para = Label(main, "Labels wrap onto several lines, align left, centre or right, and shrink "
                                "or clamp when the text does not fit.", {-640, -110, 0}, 380, 200, 30, 3);
    para->setAlignment(TextLabel::Alignment::Left);
    // The box is as high as the font size but far too narrow for the line, which forces the label
    // to handle the overflow.
    Label(main, "ShrinkContent shrinks this long line", {-640, -260, 0}, 380, 40, 40, 3, Color(1, 0.8f, 0.3f));

    // Slider, progress bar and toggles.
    GameObject* sliderGo = MakeSprite(main, "panel_light", {0, 300, 0}, 500, 40, 2, SpriteBase::Type::Sliced)->gameObject();
    Sprite* fill = MakeSprite(sliderGo, "button_orange", {-250, 0, 0}, 500, 40, 3, SpriteBase::Type::Sliced);
    fill->setPivot(Widget::Pivot::Left);
    Slider* slider = sliderGo->AddComponent<Slider>();
    slider->foregroundWidget = fill;
    // At 64 units on a track 40 high, the thumb stands out 12 units above and below.
    Sprite* thumb = MakeSprite(sliderGo, "coin", {}, 64, 64, 4);
    slider->thumb = thumb->transform();
    // The value comes last, when the slider already has both its fill and its thumb to work with.
    slider->setValue(0.65f);
    Sprite* bar = MakeSprite(main, "white", {0, 200, 0}, 500, 24, 3, SpriteBase::Type::Filled);
    bar->setFillDirection(SpriteBase::FillDirection::Horizontal);
    // 0.4 of the 500-unit bar leaves 200 units drawn; the plain white sprite takes its colour from
    // the tint below.
    bar->setFillAmount(0.4f);
    bar->setColor(Color(0.3f, 0.8f, 1.0f));
    for (int i = 0; i < 2; ++i) {
        Sprite* box = MakeSprite(main, "panel_light", {-200 + i * 200.0f, 100, 0}, 60, 60, 2, SpriteBase::Type::Sliced);
        Sprite* check = MakeSprite(box->gameObject(), "check", {}, 56, 56, 3);
        ToggleControl* t = box->gameObject()->AddComponent<ToggleControl>();
        t->activeSprite = check;
        // Set before the engine takes its first step, so the toggle begins in this state: the
        // first box on, the second off.
        t->startsActive = i == 0;
        Label(box->gameObject(), i == 0 ? "On" : "Off", {90, 0, 0}, 100, 40, 30, 3);
    }

    // Grid of icons.
    GameObject* gridGo = GameObject::Create("Grid", main->transform());
    gridGo->transform()->setLocalPosition({-200, -20, 0});
    GridLayout* grid = gridGo->AddComponent<GridLayout>();
    // Cells of 110 around icons of 96 leave gaps of 14. The 15 icons at 5 per line make three full
    // rows.
    grid->cellWidth = 110;
    grid->cellHeight = 110;
    grid->maxPerLine = 5;
    const char* icons[] = {"cup_gold", "cup_silver", "cup_bronze", "lock", "coin", "gold", "star", "star_empty",
                           "check", "arrow_right", "license_Rally2WD", "license_GroupB", "license_Crossover",
                           "license_Rally4WD", "arrow_up"};
    // All icons are created at the same spot; the layout is what spreads them out.
    for (const char* n : icons) MakeSprite(gridGo, n, {}, 96, 96, 4);

    // Speedometer: background, radial fill, needle; a texture widget; control buttons.
    MakeSprite(main, "speedo_bg", {600, 250, 0}, 300, 300, 2);
    Sprite* speed = MakeSprite(main, "speedo_fill", {600, 250, 0}, 300, 300, 3, SpriteBase::Type::Filled);
    speed->setFillDirection(SpriteBase::FillDirection::Radial360);
    // 0.7 of a full circle is 252 degrees. The needle's angle below is set by hand and does not
    // follow this amount.
    speed->setFillAmount(0.7f);
    Sprite* needle = MakeSprite(main, "speedo_needle", {600, 250, 0}, 16, 128, 4);
    needle->setPivot(Widget::Pivot::Bottom);
    needle->transform()->setLocalEulerAngles({0, 0, -60});
    auto gradient = std::make_shared<Texture2D>(64, 64, false);
    // Dividing by 63, the last index, makes both ramps reach exactly 1: pixel (0, 0) is (0, 0,
    // 0.6) and pixel (63, 63) is (1, 1, 0.6).
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) gradient->SetPixel(x, y, Color(x / 63.0f, y / 63.0f, 0.6f, 1));
    // One call after the last SetPixel covers the whole 64 x 64 image.
    gradient->Apply();
    GameObject* texGo = GameObject::Create("Texture", main->transform());
    texGo->transform()->setLocalPosition({600, -40, 0});
    TextureImage* tex = texGo->AddComponent<TextureImage>();
    tex->setMainTexture(gradient);
    tex->SetDimensions(200, 120);
    tex->setDepth(3);
    const char* controls[] = {"btn_left", "btn_right", "btn_brake", "btn_handbrake", "btn_gas"};
    // Centres run from x 180 to 780 in steps of 150. The gas button is the last one, and the pixel
    // check below relies on its place.
    for (int i = 0; i < 5; ++i) MakeSprite(main, controls[i], {180 + i * 150.0f, -380, 0}, 130, 130, 4);

    // A clipped scroll view with a list, scrolled halfway, in its own panel above the window.
    GameObject* viewGo = GameObject::Create("List", main->transform());
    viewGo->transform()->setLocalPosition({-200, -360, 0});
    Panel* view = viewGo->AddComponent<Panel>();
    view->setDepth(1);
    view->clipping = Panel::Clipping::SoftClip;
    // Centre and size relative to the list: the window reaches 90 units up and down, which is y
    // -450 to -270 on the screen.
    view->setBaseClipRegion({0, 0, 460, 180});
    ScrollArea* sv = viewGo->AddComponent<ScrollArea>();
    sv->movement = ScrollArea::Movement::Vertical;
    for (int i = 0; i < 8; ++i) {
        // Row 1 spans y 30 to 90 and so starts flush with the top of the clip area. Row 8 ends at
        // -460, so the list is much taller than its window. The depths count within this panel, so
        // 1 and 2 are enough here although the main panel goes up to 5.
        Sprite* row = MakeSprite(viewGo, "panel_light", {0, 60 - i * 70.0f, 0}, 440, 60, 1, SpriteBase::Type::Sliced);
        row->gameObject()->AddComponent<HitBox>();
        row->ResizeCollider();
        row->gameObject()->AddComponent<DragToScroll>();
        Label(row->gameObject(), "Row " + std::to_string(i + 1), {}, 400, 50, 32, 2, Color(0.1f, 0.1f, 0.15f));
    }

    // These frames let the components start and the layout settle before the scroll position is
    // reset against the content.
    for (int i = 0; i < 5; ++i) Engine::Get().Step();
    sv->ResetPosition();
    // A move of 55 units is less than the row pitch of 70, so a row is cut by the clip edge in the
    // picture.
    sv->MoveRelative({0, 55, 0});
    // The move needs further frames to show up in what is rendered.
    for (int i = 0; i < 3; ++i) Engine::Get().Step();
    // Written before the pixel checks, so a failing check still leaves a picture to look at.
    ASSERT_TRUE(RenderSystem::WriteScreenshot(RALLY_UI_SHOT_PATH));

    // Spot checks on the frame (screen = (UI + (1920/2, 1080/2)) * 720/1080).
    Image img = RenderSystem::ReadPixels();
    ASSERT_EQ(img.width, 1280);
    // Maps a UI position to a pixel of the image. UI y is not flipped, so row 0 is the bottom row:
    // (-760, 300) becomes (133, 560). The result points into img and is valid only as long as img
    // is.
    auto px = [&](float ux, float uy) {
        const float k = 720.0f / 1080.0f;
        return img.at(static_cast<int>((ux + 960) * k), static_cast<int>((uy + 540) * k));
    };
    const uint8_t* orange = px(-760, 300);  // inside the RACE button, left of its text
    EXPECT_GT(orange[0], 180);
    EXPECT_LT(orange[2], 120);
    // 45 units above the centre of a button 130 high is still inside it, close to the rim.
    const uint8_t* gas = px(780, -380 + 45);  // the gas button's green ring
    EXPECT_GT(gas[1], gas[0]);
    const uint8_t* clippedAway = px(-200, -360 + 150);  // above the list's clip area: window colour
    EXPECT_LT(clippedAway[0], 80);
    // A few matching pixels say little about the rest of the screen; the count adds a rough check
    // that the UI was drawn in several commands.
    EXPECT_GT(RenderSystem::stats().uiCommands, 5);
}

}  // namespace
