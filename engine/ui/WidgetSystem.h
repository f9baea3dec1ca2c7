#pragma once
#include <functional>

class WidgetRenderBatch;
class DrawList;

/// Plugs the widget kit into the frame loop: before Update the touch router routes input; after
/// LateUpdate every panel lays out and batches its widgets into the frame's draw list, which goes
/// to the renderer's UI pass when a renderer runs. Installed on first use of any panel, widget, root or touch router.
class WidgetSystem {
public:
    using DrawHandler = std::function<void(const DrawList&)>;

    /// Adds the frame hooks once per engine lifetime (again after Engine::ResetForTests).
    static void EnsureInstalled();
    /// The draw list of the last layout.
    static const DrawList& drawList();
    /// Lays out and batches every panel now (tools, tests, benchmarks).
    static const DrawList& LayoutNow();
    /// Extra receiver of each frame's draw list (after it went to the renderer's UI pass).
    static void SetDrawHandler(DrawHandler handler);
    /// Converts a draw list to screen pixels and appends it to a UI pass (what happens every
    /// frame with RenderSystem::ui() while the renderer runs).
    static void Submit(const DrawList& list, WidgetRenderBatch& batch);
};
