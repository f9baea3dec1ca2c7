/*
 * Ties the widget kit to the engine's phases: input is routed before the update, and late in the
 * frame the panels lay out into one shared draw list, which goes to the renderer's UI batch and
 * then to the optional draw handler. The same list serves LayoutNow and drawList, so each layout
 * replaces what the previous one left there. Submit does the conversion from UI world space to
 * pixels.
 */
#include "engine/ui/WidgetSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WidgetRenderBatch.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/TouchRouter.h"

namespace {
bool gInstalled = false;
DrawList gList;
WidgetSystem::DrawHandler gDraw;
}  // namespace

void WidgetSystem::EnsureInstalled() {
    if (gInstalled) return;
    gInstalled = true;
    Engine& e = Engine::Get();
    e.AddHook(EnginePhase::PreUpdate, [] { TouchRouter::ProcessInput(); }, 100);
    // Late in PostLateUpdate so other subsystems' late work (audio) is not delayed by layout.
    e.AddHook(EnginePhase::PostLateUpdate, [] {
        const bool rendering = RenderSystem::initialized();
        if (rendering) ScreenRoot::SetScreenSize(RenderSystem::width(), RenderSystem::height());
        // The null backend draws nothing: the screen-space batch would only be thrown away, and
        // without a draw handler either the widgets' geometry is not built at all (layout still is).
        const bool drawn = rendering && RenderSystem::backend() != RenderBackendKind::Null;
        if (!drawn && !gDraw) {
            // Emptied so that drawList() does not keep returning geometry from an earlier frame
            // that was drawn.
            gList.Clear();
            Panel::LayoutAll();
            return;
        }
        Panel::UpdateAll(gList);
        if (drawn) Submit(gList, RenderSystem::ui());
        if (gDraw) gDraw(gList);
    }, 100);
    e.AddHook(EnginePhase::Shutdown, [] {
        // Clearing the flag lets the next EnsureInstalled add the hooks again for a new engine
        // lifetime.
        gInstalled = false;
        gList.Clear();
        TouchRouter::ResetState();
    });
}

const DrawList& WidgetSystem::drawList() { return gList; }

const DrawList& WidgetSystem::LayoutNow() {
    Panel::UpdateAll(gList);
    return gList;
}

void WidgetSystem::SetDrawHandler(DrawHandler handler) { gDraw = std::move(handler); }

void WidgetSystem::Submit(const DrawList& list, WidgetRenderBatch& batch) {
    if (list.calls.empty()) return;
    // UI world -> root space -> screen pixels (origin bottom-left).
    ScreenRoot* root = ScreenRoot::current();
    // Without a current root the points are taken as root-space points already.
    const Matrix4x4 toRoot = root ? root->transform()->worldToLocalMatrix() : Matrix4x4::identity();
    const float k = ScreenRoot::unitsPerPixel();
    const Vector2 half = ScreenRoot::screenSize() * 0.5f;
    // With 0.5 units per pixel on an 800 pixel wide screen, a root-space x of 10 becomes 10 / 0.5
    // + 400 = 420.
    auto toScreen = [&](Vector2 p) {
        Vector3 l = toRoot.MultiplyPoint3x4({p.x, p.y, 0});
        return Vector2{l.x / k + half.x, l.y / k + half.y};
    };
    // Both buffers live outside the loop so that their storage is reused from call to call.
    std::vector<WidgetVertex> verts;
    std::vector<uint32_t> indices;
    for (const WidgetBatch& call : list.calls) {
        verts.assign(list.vertices.begin() + call.firstVertex,
                     list.vertices.begin() + call.firstVertex + call.vertexCount);
        for (WidgetVertex& v : verts) v.position = toScreen(v.position);
        indices.clear();
        // Every four vertices form a quad of two triangles; the second quad gives 4,5,6 and 4,6,7.
        // Indices count from the start of this call's copy, not of the whole list.
        for (uint32_t q = 0; q + 4 <= static_cast<uint32_t>(verts.size()); q += 4)
            indices.insert(indices.end(), {q, q + 1, q + 2, q, q + 2, q + 3});
        Rect clip;
        if (call.clipped) {
            // The clip rectangle holds two opposite corners. The transform may swap their order,
            // so the minimum and the absolute difference keep the size positive.
            Vector2 a = toScreen({call.clipRect.x, call.clipRect.y});
            Vector2 b = toScreen({call.clipRect.z, call.clipRect.w});
            clip = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
        }
        batch.AddTriangles(verts.data(), verts.size(), indices.data(), indices.size(), call.textureOwner,
                           call.clipped ? &clip : nullptr);
    }
}
