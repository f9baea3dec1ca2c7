#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/LayoutRect.h"
#include "foundation/KelTweener.h"

class AlphaAnimation;
class Material;

/// Fades the opacity of its object's widget or panel (or a renderer's material). Enabling plays
/// toward `to` unless `manual`; disabling puts the opacity back at `from`. With `playOnce` only
/// the first pass plays and later enables and disables leave the opacity alone.
class AlphaTweener : public KelTweener {
public:
    float from = 0.0f;
    float to = 1.0f;
    bool playOnce = false;
    bool played = false;
    bool mCached = false;
    bool firstBoot = true;
    std::string tweenFunc = "Tween";
    Ref<LayoutRect> mRect;
    std::shared_ptr<Material> mMat;

    /// Resets to `from` and fades toward `to` over `duration` after `delay`.
    void Tween();
    /// Fades back to `from` from where it stands; -1 waits the own `delay`.
    void Reverse(float m_delay);
    /// Deactivates the object.
    void Hide();
    /// Opacity to `from`, a backward pass, and the object deactivated after duration + delay + hideDelay.
    void ReverseAndHide(float reverseDelay, float hideDelay);
    /// One pass toward an ad-hoc opacity (the fields stay as they are); `action` runs at its end.
    void NewTween(float m_to, float m_duration, float m_delay, Style m_style, std::function<void()> action);
    /// Puts every opacity target at `from` (nothing once a `playOnce` pass played).
    void ResetVals();
    /// Puts every opacity target at `to`.
    void SetToLastState();
    /// Looks up the opacity targets once.
    void Cache();

    bool takesStepCallbacks() const override { return true; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// The kit's alpha tween drives rects; a material target follows its progress here.
    void LateUpdate() override;

private:
    AlphaAnimation* Begin(float length, float target);
    void SetOpacity(float a);
    Ref<AlphaAnimation> pass_;
    bool mirroring_ = false;
};
