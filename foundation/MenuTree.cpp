/*
 * Runs the opening and closing animations of a menu window. Open shows the object, makes it
 * transparent and starts Opening, which fades and zooms the window in and then pops the visible
 * tiles one after another. Close fades and zooms it out while Closing waits to switch the object
 * off. Both first call StopAnimation, so a new request replaces the one in progress. Waits and
 * tweens use real time, so a paused game does not hold them up.
 */
#include "foundation/MenuTree.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/AlphaAnimation.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScaleAnimation.h"
#include "engine/ui/Widget.h"
#include "foundation/MenuNode.h"

namespace {
// A tile is visible when the panel that draws it shows its widget (a tile without a widget:
// its position). The nearest panel counts, so tiles scrolled out of a list stay put.
bool TileVisible(MenuNode* node) {
    Panel* panel = Panel::Find(node->transform());
    if (!panel) return true;
    if (Widget* w = node->widget()) return panel->IsVisible(w);
    return panel->IsVisible(node->transform()->position());
}

template <class Tween>
void StopTweens(GameObject* go) {
    // Tweens of other groups on the same object are left alone.
    for (Tween* t : go->GetComponents<Tween>())
        if (t->tweenGroup == 0) t->Stop();
}
}  // namespace

Panel* MenuTree::EnsurePanel() {
    panel_ = gameObject()->GetComponent<Panel>();
    if (!panel_) panel_ = gameObject()->AddComponent<Panel>();
    return panel_;
}

void MenuTree::StopAnimation() {
    if (opening_.isRunning()) StopCoroutine(opening_);
    // Without this, a window reopened during its closing would be switched off by the old routine.
    if (closing_.isRunning()) StopCoroutine(closing_);
    opening_ = closing_ = Coroutine{};
    StopTweens<AlphaAnimation>(gameObject());
    StopTweens<ScaleAnimation>(gameObject());
}

void MenuTree::Open(bool kucult, MenuNode* _node) {
    lastKucult_ = kucult;
    StopAnimation();
    effectObjs.clear();
    gameObject()->SetActive(true);
    if (!shouldAnimate) return;
    // Under an inactive parent no routine can run: the window shows plainly when the parent does.
    if (!gameObject()->activeInHierarchy()) {
        EnsurePanel()->setAlpha(1);
        transform()->setLocalScale(Vector3{1, 1, 1});
        return;
    }
    EnsurePanel()->setAlpha(0);
    // The tiles scale the same way as the window: kucult starts the window at max and its tiles at
    // normalizex2, otherwise they start at min and normalize.
    buyult = !kucult;
    transform()->setLocalScale(kucult ? max : min);
    opening_ = StartCoroutine(Opening(_node));
}

Routine MenuTree::Opening(Ref<MenuNode> node) {
    co_await WaitForSecondsRealtime{kOpenDelay};
    // Only active tiles are considered, and tiles that are out of view are dropped from the list
    // again.
    for (MenuNode* n : gameObject()->GetComponentsInChildren<MenuNode>(false)) {
        if (TileVisible(n)) AddEffectObj(n);
        else RemoveEffectObj(n);
    }
    if (MenuNode* clicked = node.get()) {
        auto it = std::find(effectObjs.begin(), effectObjs.end(), clicked);
        // Moves the clicked tile to the front and keeps the order of the rest: A, B, C with C
        // clicked becomes C, A, B.
        if (it != effectObjs.end()) std::rotate(effectObjs.begin(), it, it + 1);
    }
    // Every tile, inactive ones included, goes to full scale first, so those that do not pop are
    // not left small. The animated ones get their starting scale afterwards; the other order would
    // undo it.
    for (MenuNode* n : gameObject()->GetComponentsInChildren<MenuNode>(true)) n->Prepare();
    for (MenuNode* n : effectObjs) n->Prepare(buyult);
    AlphaAnimation::Begin(gameObject(), kFadeInTime, 1)->ignoreTimeScale = true;
    ScaleAnimation::Begin(gameObject(), kZoomInTime, Vector3{1, 1, 1})->ignoreTimeScale = true;

    // The tiles may go away while they pop in (a list rebuilt): hold them by handle.
    std::vector<Ref<MenuNode>> tiles(effectObjs.begin(), effectObjs.end());
    co_await WaitForSecondsRealtime{kFirstTileDelay};
    for (const Ref<MenuNode>& tile : tiles) {
        MenuNode* n = tile.get();
        if (!n) continue;
        n->PlayOpen();
        // The clicked tile comes first in the list, so its extra wait delays all the others.
        const bool clicked = n == node.get();
        co_await WaitForSecondsRealtime{kTileStep + (clicked ? kClickedTileExtra : 0.0f)};
    }
}

void MenuTree::Close(bool kucult, MenuNode* _node) {
    (void)_node;
    lastKucult_ = kucult;
    StopAnimation();
    // Without an animation the window is hidden at once, and its alpha and scale stay as they
    // were.
    if (!shouldAnimate || !gameObject()->activeInHierarchy()) {
        gameObject()->SetActive(false);
        return;
    }
    EnsurePanel();
    AlphaAnimation::Begin(gameObject(), kFadeOutTime, 0)->ignoreTimeScale = true;
    ScaleAnimation::Begin(gameObject(), kZoomOutTime, kucult ? min : max)->ignoreTimeScale = true;
    closing_ = StartCoroutine(Closing());
}

Routine MenuTree::Closing() {
    // The wait follows the zoom time, not the fade time, so the object stays active until the zoom
    // has had its full length.
    co_await WaitForSecondsRealtime{kZoomOutTime};
    gameObject()->SetActive(false);
}

void MenuTree::Deactivate() { gameObject()->SetActive(false); }

void MenuTree::ClearNodes() { effectObjs.clear(); }

void MenuTree::AddEffectObj(MenuNode* node) {
    if (node && std::find(effectObjs.begin(), effectObjs.end(), node) == effectObjs.end()) effectObjs.push_back(node);
}

void MenuTree::RemoveEffectObj(MenuNode* node) {
    auto it = std::find(effectObjs.begin(), effectObjs.end(), node);
    if (it != effectObjs.end()) effectObjs.erase(it);
}

// activeSelf ignores the parents, so a window under an inactive parent can still count as open;
// one that is closing does not.
bool MenuTree::isOpen() const { return gameObject()->activeSelf() && !isClosing(); }
