#include "foundation/AlphaTweener.h"

void AlphaTweener::Tween() {}
void AlphaTweener::Reverse(float m_delay) { (void)m_delay; }
void AlphaTweener::Hide() {}
void AlphaTweener::ReverseAndHide(float reverseDelay, float hideDelay) { (void)reverseDelay, (void)hideDelay; }
void AlphaTweener::NewTween(float, float, float, Style, std::function<void()>) {}
void AlphaTweener::ResetVals() {}
void AlphaTweener::SetToLastState() {}
void AlphaTweener::Cache() {}
void AlphaTweener::OnEnable() {}
void AlphaTweener::OnDisable() {}
