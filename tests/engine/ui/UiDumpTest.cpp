// The UI dump lists what a player would see, with screen rectangles a script can aim at.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiDump.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace {
// Builds a small screen at 1280x720 with visible, disabled, faded, inactive and hidden-panel
// widgets, then checks which of them the dump lists and with what data. The scene has to run one
// frame before the dump is collected. The collected entries are looked up by name and then go
// through the JSON writer and a parser, so both forms are held to the same numbers. The numbered
// file names are tested on their own, without an engine.
class UiDumpTest : public WidgetFixture {
protected:
    // Returns the first entry with that name, or null. The pointer aims into the vector, so the
    // vector must outlive it.
    const UiDump::Entry* Find(const std::vector<UiDump::Entry>& all, const std::string& name) {
        for (const auto& e : all)
            if (e.name == name) return &e;
        return nullptr;
    }
};
}  // namespace

TEST_F(UiDumpTest, ListsVisibleWidgetsWithKindTextStateAndPixels) {
    ScreenRoot::SetScreenSize(1280, 720);  // 1.5 UI units per pixel
    Panel* panel = MakePanel("Panel", 1);
    Sprite* play = MakeWidget("PlayButton", panel->gameObject(), {300, -150, 0}, 300, 150);
    AddCollider(play);
    Button* button = play->gameObject()->AddComponent<Button>();
    MakeWidget<TextLabel>("Label", play->gameObject(), {}, 280, 60)->setText("PLAY");
    Sprite* off = MakeWidget("Disabled", panel->gameObject(), {-300, 0, 0}, 150, 150);
    off->gameObject()->AddComponent<Button>()->setIsEnabled(false);
    // A tile: a button with a collider, drawn by the picture below it.
    GameObject* tile = GameObject::Create("Tile", panel->gameObject()->transform());
    tile->transform()->setLocalPosition({-600, 300, 0});
    // The tile has no widget of its own, so its rectangle can only come from this box: 150 x 300
    // units are 100 x 200 px.
    tile->AddComponent<HitBox>()->size = {150, 300, 0};
    tile->AddComponent<Button>();
    MakeWidget("Picture", tile, {}, 150, 300);
    MakeWidget("Faded", panel->gameObject(), {}, 10, 10)->setAlpha(0);
    MakeWidget("Inactive", panel->gameObject(), {}, 10, 10)->gameObject()->SetActive(false);
    Panel* hidden = MakePanel("HiddenPanel", 2);
    // The child below keeps its own alpha, so its absence from the dump shows that the panel's
    // alpha counts too.
    hidden->setAlpha(0);
    MakeWidget("UnderHiddenPanel", hidden->gameObject(), {}, 10, 10);
    Frames(1);
    (void)button;

    const auto all = UiDump::Collect();
    for (const char* gone : {"Faded", "Inactive", "UnderHiddenPanel"}) EXPECT_EQ(Find(all, gone), nullptr) << gone;
    const UiDump::Entry* b = Find(all, "PlayButton");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, "button");
    EXPECT_EQ(b->text, "PLAY");
    EXPECT_TRUE(b->enabled);
    // 300 x 150 units around (300, -150): 200 x 100 px around (840, 460) from the top left.
    EXPECT_EQ(b->x, 740);
    // Pixel y runs down while UI y runs up: 360 + 150 / 1.5 = 460 for the centre, less half the
    // height of 100.
    EXPECT_EQ(b->y, 410);
    EXPECT_EQ(b->w, 200);
    EXPECT_EQ(b->h, 100);
    const UiDump::Entry* l = Find(all, "Label");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->kind, "label");
    EXPECT_EQ(l->text, "PLAY");
    const UiDump::Entry* t = Find(all, "Tile");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, "button");
    // 150 x 300 units around (-600, 300): 100 x 200 px around (240, 160).
    EXPECT_EQ(std::vector<int>({t->x, t->y, t->w, t->h}), std::vector<int>({190, 60, 100, 200}));
    // Disabled is not hidden: the button stays in the list and only its flag changes.
    ASSERT_NE(Find(all, "Disabled"), nullptr);
    EXPECT_FALSE(Find(all, "Disabled")->enabled);

    const auto doc = nlohmann::json::parse(UiDump::ToJson(all));
    EXPECT_EQ(doc["screen"]["w"], 1280);
    EXPECT_EQ(doc["screen"]["h"], 720);
    ASSERT_EQ(doc["widgets"].size(), all.size());
    // Without this flag the loop would pass even if no widget had the name.
    bool seen = false;
    for (const auto& w : doc["widgets"])
        if (w["name"] == "PlayButton") {
            seen = true;
            EXPECT_EQ(w["rect"], nlohmann::json::array({740, 410, 200, 100}));
            EXPECT_EQ(w["enabled"], true);
        }
    EXPECT_TRUE(seen);
}

TEST(UiDumpPath, NumbersLikeTheScreenshots) {
    EXPECT_EQ(UiDump::NumberedPath("out/ui.json", 120), "out/ui_000120.json");
    // The dot in the directory is not an extension, so the number goes at the very end.
    EXPECT_EQ(UiDump::NumberedPath("out.d/ui", 7), "out.d/ui_000007.json");
}
