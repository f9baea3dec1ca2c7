#include "foundation/TweenSetter.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "foundation/KelTweener.h"

void TweenSetter::OnEnable() {
    Cache();
    if (defaultText.empty()) return;
    if (localize) SetLocalize(defaultText, nullptr);
    else SetText(defaultText, 0);
}

void TweenSetter::Cache() {
    if (m_Cached) return;
    m_Cached = true;
    for (TextLabel* l : GetComponentsInChildren<TextLabel>()) labels.emplace_back(l);
    for (KelTweener* t : GetComponentsInChildren<KelTweener>()) tweens.emplace_back(t);
}

void TweenSetter::SetText(const std::string& text, int fontSize) {
    for (auto& l : labels) {
        if (!l) continue;
        l->setText(text);
        if (fontSize > 0) l->setFontSize(fontSize);
    }
}

void TweenSetter::SetLocalize(const std::string& localizeKey, const std::vector<std::string>* replacements) {
    const std::string text = Custom::GetLocalizeStr(localizeKey, replacements);
    for (auto& l : labels)
        if (l) l->setText(text);
}

void TweenSetter::SetAllProperties(float duration, float delay, bool manual) {
    for (auto& t : tweens)
        if (t) t->SetCommonValues(duration, delay, manual);
}
