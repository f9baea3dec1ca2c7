#include "foundation/ColorTweener.h"

void ColorTweener::Tween() {}
void ColorTweener::Reverse(float m_delay) { (void)m_delay; }
void ColorTweener::Hide() {}
void ColorTweener::ReverseAndHide(float reverseDelay, float hideDelay) { (void)reverseDelay, (void)hideDelay; }
void ColorTweener::NewTween(Color, float, float, Style, std::function<void()>) {}
void ColorTweener::ResetVals() {}
void ColorTweener::Cache() {}
Routine ColorTweener::PeriodicTweener() { co_return; }
void ColorTweener::OnEnable() {}
