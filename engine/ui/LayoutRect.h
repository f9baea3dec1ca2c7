#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

/// Base of widgets and panels: something with an alpha that multiplies into its children, four
/// world corners and optional anchors to another rectangle (or the screen).
class LayoutRect : public Behaviour {
public:
    /// One side's anchor: the side sits at `relative` (0 = the target's left/bottom, 1 = its
    /// right/top) of the target plus `absolute` UI units. No target: the side is not anchored.
    struct AnchorPoint {
        Ref<Transform> target;
        float relative = 0.0f;
        int absolute = 0;
        /// Anchors to the whole screen when the target is the screen root (or any object without a rect).
        void Set(Transform* t, float rel, int abs) { target = t; relative = rel; absolute = abs; }
        void Set(float rel, int abs) { relative = rel; absolute = abs; }
    };
    enum class AnchorUpdate { OnEnable, OnUpdate, OnStart };

    AnchorPoint leftAnchor, rightAnchor, bottomAnchor, topAnchor;
    /// When anchors are applied: each time the rect is enabled, every frame, or once at start.
    AnchorUpdate updateAnchors = AnchorUpdate::OnUpdate;

    /// Own opacity, 0..1.
    virtual float alpha() const = 0;
    virtual void setAlpha(float a) = 0;
    /// Own alpha times the final alpha of the nearest rect above (computed once per frame).
    float finalAlpha();
    /// Corners in world space: bottom-left, top-left, top-right, bottom-right.
    virtual std::array<Vector3, 4> worldCorners() const = 0;
    /// The nearest rect among the ancestors, or null.
    LayoutRect* parentRect();
    bool isAnchored() const;
    /// Applies the anchors now (whatever updateAnchors says).
    void UpdateAnchors();
    /// Sets all four anchors to the target's edges with the given insets (UI units).
    void SetAnchor(Transform* target, int left, int bottom, int right, int top);

protected:
    void OnEnable() override;
    void Start() override;
    /// Moves and resizes the rect from its anchors' sides, given in the parent's local space
    /// (NaN marks a side that is not anchored).
    virtual void OnAnchor(float left, float bottom, float right, float top) {
        (void)left; (void)bottom; (void)right; (void)top;
    }
    /// Called once per frame by the panel update before filling.
    void UpdateAnchorsIfNeeded(int frame);
    /// Any alpha in the UI changed: cached final alphas are stale.
    static void AlphaChanged() { ++alphaEpoch_; }
    /// Forget the cached parent (hierarchy changed).
    void InvalidateParent() { parentVersion_ = ~0u; }

private:
    bool anchorsPending_ = true;
    int alphaFrame_ = -1;
    unsigned alphaSeen_ = 0;
    static unsigned alphaEpoch_;
    float finalAlpha_ = 1.0f;
    Ref<LayoutRect> parentRect_;
    unsigned parentVersion_ = ~0u;
    friend class Panel;
};
