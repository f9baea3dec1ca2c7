#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class Panel;
class TextLabel;

/// The loading overlay: follows the game's loading event while enabled, fading its panel in
/// with a text (hiding itself after a delay when asked) and out again. The objects under
/// `content` are active only while the overlay shows, so a screen there (the race-loading
/// screen) wakes each time a load begins.
class ProcessingWindowUI : public Behaviour {
public:
    static constexpr const char* kAutoHide = "AutoHideProcessWindow";
    /// The overlay's panel and text; when the scene leaves them unset, the panel on this object
    /// and the first label below it (looked up on first use).
    Ref<Panel> panel;
    Ref<TextLabel> label;
    Ref<GameObject> content;

    void OnSomethingLoading(bool isLoading, std::string localizeKey, std::string replacement, float panelAlpha,
                            bool autoHide, float hideDelay);
    /// Hides the overlay at once.
    void AutoHideProcessWindow();
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void HideContent();
    Panel* Lookup();

    bool lookedUp_ = false;
};
