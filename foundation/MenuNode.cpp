/*
 * Scales a menu tile for its window: Prepare sets the starting scale at once, then PlayOpen or
 * PlayClose tweens from whatever scale the tile has.
 */
#include "foundation/MenuNode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScaleAnimation.h"
#include "engine/ui/Widget.h"

void MenuNode::Awake() { widget(); }

Widget* MenuNode::widget() {
    // Searches again while no widget is held, so one added later, or replacing a lost one, is
    // found.
    if (!widgetLooked_ || !widget_) {
        widgetLooked_ = true;
        Widget* w = gameObject()->GetComponent<Widget>();
        widget_ = w ? w : gameObject()->GetComponentInChildren<Widget>(true);
    }
    return widget_.get();
}

// A scale set at once must not be overwritten by a pop still running from an earlier opening.
void MenuNode::SetScaleNow(Vector3 s) {
    // Only scale tweens of group 0 are stopped; other groups keep running.
    for (ScaleAnimation* t : gameObject()->GetComponents<ScaleAnimation>())
        if (t->tweenGroup == 0) t->Stop();
    transform()->setLocalScale(s);
}

void MenuNode::TweenTo(Vector3 s) { ScaleAnimation::Begin(gameObject(), kPopTime, s)->ignoreTimeScale = true; }

void MenuNode::PlayOpen() { TweenTo(openedScale); }
// With the default scales a tile then grows from 0.7 or shrinks from 1.22.
void MenuNode::Prepare(bool enlarge) { SetScaleNow(enlarge ? normalize : normalizex2); }
void MenuNode::Prepare() { SetScaleNow(Vector3{1, 1, 1}); }
void MenuNode::PlayClose(bool removeFromHistory) { TweenTo(removeFromHistory ? normalize : normalizex2); }
