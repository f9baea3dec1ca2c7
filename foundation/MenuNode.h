#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class Widget;

/// A tile of a menu window: pops in when its window opens.
class MenuNode : public Behaviour {
public:
    /// Seconds of the pop-in and pop-out scale tweens.
    static constexpr float kPopTime = 0.3f;

    Vector3 openedScale{1, 1, 1};
    Vector3 normalize{0.7f, 0.7f, 0.7f};
    Vector3 normalizex2{1.22f, 1.22f, 1.22f};

    /// Scale tween to `openedScale` in 0.3 s (real time).
    void PlayOpen();
    /// Scale set at once to `normalize` when `enlarge`, else `normalizex2`.
    void Prepare(bool enlarge);
    /// Scale set to 1.
    void Prepare();
    /// Scale tween to `normalize` (going back) or `normalizex2` in 0.3 s.
    void PlayClose(bool removeFromHistory);
    /// The tile's widget: the one on its object, else the first below it (null without one).
    Widget* widget();
    bool takesStepCallbacks() const override { return false; }

protected:
    void Awake() override;

private:
    void SetScaleNow(Vector3 s);
    void TweenTo(Vector3 s);
    Ref<Widget> widget_;
    bool widgetLooked_ = false;
};
