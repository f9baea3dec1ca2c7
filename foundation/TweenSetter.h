#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class KelTweener;
class TextLabel;

/// Pushes one text to every label below its object, and common timing to every tweener below it.
class TweenSetter : public Behaviour {
public:
    std::string defaultText;
    bool localize = false;
    bool m_Cached = false;
    std::vector<Ref<TextLabel>> labels;
    std::vector<Ref<KelTweener>> tweens;

    /// On the first call only: the labels and tweeners of the object and its active descendants.
    void Cache();
    /// Every collected label shows `text`; a `fontSize` above 0 also sets their size.
    void SetText(const std::string& text, int fontSize);
    /// Every collected label shows the localised key with its replacements (none: the key).
    void SetLocalize(const std::string& localizeKey, const std::vector<std::string>* replacements);
    /// SetCommonValues on every collected tweener.
    void SetAllProperties(float duration, float delay, bool manual);

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
};
