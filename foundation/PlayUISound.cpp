/*
 * Turns widget events into at most one sound each, depending on the single configured trigger. The
 * touch handlers ask canPlay first, which combines the component's state, its button's state and
 * the player's option. Hover and press share mIsOver, which works because one trigger uses it for
 * only one of them.
 */
#include "foundation/PlayUISound.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/WidgetTools.h"
#include "race/GameManager.h"

bool PlayUISound::UISoundOption() {
    const GameManager* gm = GameManager::Instance;
    return !gm || gm->options.uiSound;
}

bool PlayUISound::canPlay() {
    if (!enabled()) return false;
    // The button is looked up on first use and kept; an object without one passes the next test.
    if (!m_btn) m_btn = GetComponent<Button>();
    if (m_btn && !m_btn->isEnabled()) return false;
    return neverSilent || UISoundOption();
}

void PlayUISound::PlayIfCan() {
    if (canPlay()) Play();
}

void PlayUISound::Play() { WidgetTools::PlaySound(audioClip, volume, pitch); }

void PlayUISound::OnEnable() {
    if (trigger == Trigger::OnEnable) Play();
}

void PlayUISound::OnDisable() {
    if (trigger == Trigger::OnDisable) Play();
}

void PlayUISound::OnClick() {
    if (canPlay() && trigger == Trigger::OnClick) Play();
}

void PlayUISound::OnHover(bool isOver) {
    if (trigger == Trigger::OnMouseOver) {
        // Repeated events with the same state are dropped: true, true, false plays once for
        // OnMouseOver, and the false rearms it.
        if (mIsOver == isOver) return;
        mIsOver = isOver;
    }
    if (canPlay() && ((isOver && trigger == Trigger::OnMouseOver) || (!isOver && trigger == Trigger::OnMouseOut))) Play();
}

void PlayUISound::OnPress(bool pressed) {
    if (trigger == Trigger::OnPress) {
        if (mIsOver == pressed) return;
        mIsOver = pressed;
    }
    if (canPlay() && ((pressed && trigger == Trigger::OnPress) || (!pressed && trigger == Trigger::OnRelease))) Play();
}

// Deselecting acts as the pointer leaving: it sounds for OnMouseOut and only clears mIsOver for
// OnMouseOver.
void PlayUISound::OnSelect(bool selected) {
    // Selection counts as hovering only for a game controller, which the desktop menus do not use.
    if (canPlay() && !selected) OnHover(selected);
}
