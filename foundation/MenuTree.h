#pragma once
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "foundation/WindowUI.h"

class MenuNode;
class Panel;

/// An animated window: opens with a zoom-and-fade of its panel followed by its visible tiles
/// popping in one after another, and closes with a fade and a zoom the other way. `kucult`
/// tells the direction (true: going back). A window that does not animate is only activated
/// and deactivated. Opening cancels a pending close and its tweens, and closing a pending open,
/// so a close and a reopen in one frame leave the window open. Every wait is in real seconds.
class MenuTree : public WindowUI {
public:
    /// Opening: delay before the tiles are gathered, the panel's fade-in and zoom, the pause
    /// before the first tile, the step between tiles and the extra step after the clicked one.
    static constexpr float kOpenDelay = 0.2f;
    static constexpr float kFadeInTime = 0.4f;
    static constexpr float kZoomInTime = 0.2f;
    static constexpr float kFirstTileDelay = 0.03f;
    static constexpr float kTileStep = 0.09f;
    static constexpr float kClickedTileExtra = 0.05f;
    /// Closing: the fade-out, the zoom and the wait before the object goes inactive.
    static constexpr float kFadeOutTime = 0.2f;
    static constexpr float kZoomOutTime = 0.3f;

    bool shouldAnimate = true;
    bool buyult = false;
    std::vector<MenuNode*> effectObjs;
    Vector3 min{0.5f, 0.5f, 0.5f};
    Vector3 max{1.7f, 1.7f, 1.7f};

    /// Shows the window; `_node` is the clicked tile, popped first when it is one of ours.
    void Open(bool kucult, MenuNode* _node = nullptr);
    /// Hides the window (at once without animation, else 0.3 s later).
    void Close(bool kucult, MenuNode* _node = nullptr);
    void Deactivate();
    void ClearNodes();
    /// Adds the tile unless it is listed already.
    void AddEffectObj(MenuNode* node);
    /// Removes the tile when it is listed.
    void RemoveEffectObj(MenuNode* node);

    /// The window is shown and not on its way out: its object is active and no close is pending.
    bool isOpen() const;
    /// A close was asked for and the object has not gone inactive yet.
    bool isClosing() const { return closing_.isRunning(); }
    /// The opening routine (panel zoom and the tiles popping in) is still running.
    bool isOpening() const { return opening_.isRunning(); }
    /// Direction flag of the last Open or Close.
    bool lastKucult() const { return lastKucult_; }
    /// The window's panel (added on the first animated open or close when missing).
    Panel* panel() const { return panel_; }

private:
    Routine Opening(Ref<MenuNode> node);
    Routine Closing();
    /// Stops the opening and closing routines and the window's own fade and zoom.
    void StopAnimation();
    Panel* EnsurePanel();

    bool lastKucult_ = false;
    Panel* panel_ = nullptr;
    Coroutine opening_, closing_;
};
