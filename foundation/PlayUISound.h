#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/TouchReceiver.h"

class AudioClip;
class Button;

/// Plays a short sound when its widget is touched (or enabled, or disabled) through the kit's
/// UI sound playback, unless the player switched UI sounds off.
class PlayUISound : public Behaviour, public TouchReceiver {
public:
    /// When the sound plays.
    enum class Trigger { OnClick, OnMouseOver, OnMouseOut, OnPress, OnRelease, Custom, OnEnable, OnDisable };

    bool neverSilent = false;
    std::shared_ptr<AudioClip> audioClip;
    Trigger trigger = Trigger::OnClick;
    Ref<Button> m_btn;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool mIsOver = false;

    /// The player's UI-sound option; on when there is no game manager.
    static bool UISoundOption();
    /// Enabled, its button (if any) enabled, and UI sounds on (or `neverSilent`).
    bool canPlay();
    /// Plays when canPlay.
    void PlayIfCan();
    /// Plays the clip at `volume` and `pitch` through the kit.
    void Play();

    void OnClick() override;
    void OnHover(bool isOver) override;
    void OnPress(bool pressed) override;
    void OnSelect(bool selected) override;

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
