#include "foundation/ScaleTweener.h"

void ScaleTweener::Tween(bool hide) { (void)hide; }
void ScaleTweener::Reverse(float m_delay) { (void)m_delay; }
void ScaleTweener::Hide() {}
void ScaleTweener::ReverseAndHide(float reverseDelay, float hideDelay) { (void)reverseDelay, (void)hideDelay; }
void ScaleTweener::NewTween(Vector3, float, float, Style, std::function<void()>) {}
void ScaleTweener::ResetVals() {}
Routine ScaleTweener::PeriodicTweener() { co_return; }
void ScaleTweener::OnEnable() {}
void ScaleTweener::OnDisable() {}
