#pragma once
#include <functional>

class UIBatch;
class UIDrawList;

/// Plugs the widget kit into the frame loop: before Update the UI camera routes input; after
/// LateUpdate every panel lays out and batches its widgets into the frame's draw list, which goes
/// to the renderer's UI pass when a renderer runs. Installed on first use of any panel, widget, root or UI camera.
class UIKit {
public:
    using DrawHandler = std::function<void(const UIDrawList&)>;

    /// Adds the frame hooks once per engine lifetime (again after Engine::ResetForTests).
    static void EnsureInstalled();
    /// The draw list of the last layout.
    static const UIDrawList& drawList();
    /// Lays out and batches every panel now (tools, tests, benchmarks).
    static const UIDrawList& LayoutNow();
    /// Extra receiver of each frame's draw list (after it went to the renderer's UI pass).
    static void SetDrawHandler(DrawHandler handler);
    /// Converts a draw list to screen pixels and appends it to a UI pass (what happens every
    /// frame with RenderSystem::ui() while the renderer runs).
    static void Submit(const UIDrawList& list, UIBatch& batch);
};
