#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// The pause overlay: opens on its pause panel and closes itself, with all its panels, when
/// the tap-to-play target is tapped.
class OnPauseUI : public Behaviour {
public:
    Ref<GameObject> pausePanel;
    Ref<GameObject> tapToPlayPanel;
    Ref<GameObject> optionsPanel;

    /// Tap-to-play panel off, the overlay off, then all three panels off.
    void TapToPlayClicked();
    bool takesStepCallbacks() const override { return false; }

protected:
    /// All three panels off, then the pause panel on.
    void OnEnable() override;

private:
    void HideAll();
};
