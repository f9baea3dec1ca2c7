#pragma once
#include <functional>
#include <memory>
#include <string>

#include "foundation/KelTweener.h"

class LayoutRect;
class Material;
class Renderer;

/// Fades the opacity of its object's widget or panel (or a renderer's material).
class AlphaTweener : public KelTweener {
public:
    float from = 0.0f;
    float to = 1.0f;
    bool playOnce = false;
    bool played = false;
    bool mCached = false;
    bool firstBoot = true;
    std::string tweenFunc = "Tween";
    LayoutRect* mRect = nullptr;
    std::shared_ptr<Material> mMat;

    void Tween();
    void Reverse(float m_delay);
    void Hide();
    void ReverseAndHide(float reverseDelay, float hideDelay);
    void NewTween(float m_to, float m_duration, float m_delay, Style m_style, std::function<void()> action);
    void ResetVals();
    void SetToLastState();
    void Cache();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
