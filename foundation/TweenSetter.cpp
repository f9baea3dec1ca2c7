/*
 * Collects labels and tweeners once, then pushes text or timing to them. Enabling fills the lists
 * before it applies the default text. The setters work on those lists alone, so they reach nothing
 * until Cache has run.
 */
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

namespace {
// Descendants count as active by their own flags: while the object is being enabled, the
// engine marks its children active only after the object's own OnEnable.
void Collect(GameObject* go, std::vector<Ref<TextLabel>>& labels, std::vector<Ref<KelTweener>>& tweens) {
    // An object's own components come before those of its children, and an inactive child leaves
    // out its whole branch.
    for (TextLabel* l : go->GetComponents<TextLabel>()) labels.emplace_back(l);
    for (KelTweener* t : go->GetComponents<KelTweener>()) tweens.emplace_back(t);
    for (Transform* child : go->transform()->children())
        if (child->gameObject()->activeSelf()) Collect(child->gameObject(), labels, tweens);
}
}  // namespace

void TweenSetter::Cache() {
    // Children added or activated after the first call are not picked up. Clearing m_Cached alone
    // would append the same entries again, since the lists are not emptied here.
    if (m_Cached) return;
    m_Cached = true;
    Collect(gameObject(), labels, tweens);
}

void TweenSetter::SetText(const std::string& text, int fontSize) {
    for (auto& l : labels) {
        if (!l) continue;
        l->setText(text);
        // A size of 0, as OnEnable passes, keeps each label's own size.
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
