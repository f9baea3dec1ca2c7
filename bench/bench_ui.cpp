// Laying out and batching a menu of 1,000 widgets: 10 panels of 100 widgets (sliced and simple
// sprites, labels, anchored bars), measured as a still frame, a frame where everything moved
// (a window sliding in) and a frame where every widget was rebuilt, plus the conversion into the
// renderer's UI pass.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WidgetRenderBatch.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WidgetSystem.h"

namespace {

// Nothing here deletes these pointers; each benchmark ends by resetting the engine instead.
// Widgets are stored panel by panel, so widget 5 of panel 2 sits at index 205.
struct Menu {
    GameObject* root = nullptr;
    std::vector<Widget*> widgets;
    std::vector<Panel*> panels;
};

Menu BuildMenu() {
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(1.0 / 30));
    ScreenRoot::SetScreenSize(1920, 1080);
    auto tex = std::make_shared<Texture2D>(256, 256, false);
    auto atlas = SpriteAtlas::Create(tex, {{"panel", 0, 0, 64, 64, 16, 16, 16, 16}, {"icon", 64, 0, 32, 32}});
    Menu m;
    m.root = GameObject::Create("UI Root");
    m.root->AddComponent<ScreenRoot>();
    for (int p = 0; p < 10; ++p) {
        GameObject* pg = GameObject::Create("Panel", m.root->transform());
        Panel* panel = pg->AddComponent<Panel>();
        panel->setDepth(p);
        m.panels.push_back(panel);
        for (int i = 0; i < 100; ++i) {
            GameObject* go = GameObject::Create("W", pg->transform());
            // Ten columns 150 apart and ten rows 90 apart. The integer division i / 10 picks the
            // row: widget 37 is in column 7, row 3, at x = 1050 - 700 = 350 and y = 270 - 400 =
            // -130.
            go->transform()->setLocalPosition({(i % 10) * 150.0f - 700.0f, (i / 10) * 90.0f - 400.0f, 0});
            Widget* w;
            // The remainder deals the four kinds out evenly, 25 of each per panel, and mixes them
            // at neighbouring depths instead of grouping them.
            switch (i % 4) {
                case 0: {
                    auto* s = go->AddComponent<Sprite>();
                    s->setAtlas(atlas);
                    s->setSpriteName("panel");
                    s->setType(SpriteBase::Type::Sliced);
                    w = s;
                    break;
                }
                case 1: {
                    auto* s = go->AddComponent<Sprite>();
                    s->setAtlas(atlas);
                    s->setSpriteName("icon");
                    w = s;
                    break;
                }
                case 2: {
                    auto* l = go->AddComponent<TextLabel>();
                    l->setText("Label " + std::to_string(i));
                    l->setFontSize(24);
                    w = l;
                    break;
                }
                default: {
                    auto* s = go->AddComponent<Sprite>();
                    s->setAtlas(atlas);
                    s->setSpriteName("icon");
                    s->SetAnchor(pg->transform(), 10, 10, -10, -10);
                    // Has to be set before the Step that closes BuildMenu, because the widgets
                    // start during that Step.
                    s->updateAnchors = LayoutRect::AnchorUpdate::OnStart;
                    w = s;
                    break;
                }
            }
            w->SetDimensions(140, 80);
            // Depths 0 to 99 repeat in each panel, so widgets of different panels share depths and
            // only the panel depth p tells them apart.
            w->setDepth(i);
            m.widgets.push_back(w);
        }
    }
    Engine::Get().Step();  // wake, start, first layout
    return m;
}

// Nothing is touched between iterations, so this is the cost of a layout that finds no change.
// BuildMenu has already run one full step, which keeps waking and the first layout out of the
// timing. The counters are read once, after the loop.
void BM_LayoutStill(benchmark::State& state) {
    Menu m = BuildMenu();
    for (auto _ : state) benchmark::DoNotOptimize(WidgetSystem::LayoutNow().quadCount());
    state.counters["quads"] = WidgetSystem::drawList().quadCount();
    state.counters["drawcalls"] = static_cast<double>(WidgetSystem::drawList().calls.size());
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_LayoutStill)->Unit(benchmark::kMicrosecond);

// Only the ten panel transforms are written; the widgets move as their children. x grows on every
// pass because setting the same position again would not be a move. The ten position writes are
// part of the measured time.
void BM_LayoutAllMoved(benchmark::State& state) {
    Menu m = BuildMenu();
    float x = 0;
    for (auto _ : state) {
        x += 1.0f;
        for (Panel* p : m.panels) p->transform()->setLocalPosition({x, 0, 0});
        benchmark::DoNotOptimize(WidgetSystem::LayoutNow().quadCount());
    }
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_LayoutAllMoved)->Unit(benchmark::kMicrosecond);

// Marks all 1,000 widgets as changed while leaving every position alone. The marking loop is timed
// together with the layout it causes.
void BM_LayoutAllRebuilt(benchmark::State& state) {
    Menu m = BuildMenu();
    for (auto _ : state) {
        for (Widget* w : m.widgets) w->SetChanged();
        benchmark::DoNotOptimize(WidgetSystem::LayoutNow().quadCount());
    }
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_LayoutAllRebuilt)->Unit(benchmark::kMicrosecond);

// Repeats the movement of BM_LayoutAllMoved and adds the conversion, so the difference between the
// two results is roughly the cost of Clear and Submit. The batch lives outside the loop and is
// emptied on each pass so that it holds one frame's geometry.
void BM_LayoutMovedAndSubmitted(benchmark::State& state) {
    Menu m = BuildMenu();
    WidgetRenderBatch batch;
    float x = 0;
    for (auto _ : state) {
        x += 1.0f;
        for (Panel* p : m.panels) p->transform()->setLocalPosition({x, 0, 0});
        batch.Clear();
        WidgetSystem::Submit(WidgetSystem::LayoutNow(), batch);
        benchmark::DoNotOptimize(batch.vertices().size());
    }
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_LayoutMovedAndSubmitted)->Unit(benchmark::kMicrosecond);

}  // namespace
