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
/// so a close and a reopen in one frame leave the window open.
class MenuTree : public WindowUI {
public:
    bool shouldAnimate = true;
    bool buyult = false;
    std::vector<MenuNode*> effectObjs;
    Vector3 min{0.5f, 0.5f, 0.5f};
    Vector3 max{1.7f, 1.7f, 1.7f};

    void Open(bool kucult, MenuNode* _node = nullptr);
    void Close(bool kucult, MenuNode* _node = nullptr);
    void Deactivate();
    void ClearNodes();
    void AddEffectObj(MenuNode* node);
    void RemoveEffectObj(MenuNode* node);

    /// The window's object is active.
    bool isOpen() const;
    /// Direction flag of the last Open or Close.
    bool lastKucult() const { return lastKucult_; }
    /// The window's panel (added on the first animated open when missing).
    Panel* panel() const { return panel_; }

private:
    bool lastKucult_ = false;
    Panel* panel_ = nullptr;
};
