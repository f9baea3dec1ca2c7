/*
 * Ties a slider to the stored master volume. OnEnable subscribes to the slider and then loads the
 * stored value. Each change reaches OnValueChange, which raises it on the hub and rewrites the
 * label, until OnDisable removes the subscription.
 */
#include "foundation/VolumeSlider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "race/GameManager.h"

Slider* VolumeSlider::slider() {
    if (!mmSlider) mmSlider = GetComponent<Slider>();
    return mmSlider.get();
}

TextLabel* VolumeSlider::label() {
    if (!m_label) m_label = GetComponentInChildren<TextLabel>(true);
    return m_label.get();
}

void VolumeSlider::OnEnable() {
    Slider* s = slider();
    if (!s) return;
    // Added before setValue so that a stored volume different from the slider's reaches
    // OnValueChange and updates the label.
    BoundCall::Add(s->onChange, BoundCall(this, &VolumeSlider::OnValueChange));
    if (const GameManager* gm = GameManager::Instance) {
        // Compared before setValue, because afterwards the two would match in either case.
        const bool same = s->value() == gm->options.volume;
        s->setValue(gm->options.volume);
        // An unchanged value runs no change: the label still shows it.
        if (same)
            if (TextLabel* l = label()) l->setText(Custom::ToString(static_cast<int64_t>(std::floor(s->value() * 100.0f))));
    }
}

void VolumeSlider::OnDisable() {
    // Uses the cached reference instead of slider(), so disabling starts no new lookup.
    if (Slider* s = mmSlider.get()) BoundCall::Remove(s->onChange, BoundCall(this, &VolumeSlider::OnValueChange));
}

void VolumeSlider::OnValueChange() {
    Slider* s = slider();
    if (!s) return;
    const float v = s->value();
    Delegates::OnVolumeChanged.Raise(v);
    // Rounds down: 0.379 shows 37.
    if (TextLabel* l = label()) l->setText(Custom::ToString(static_cast<int64_t>(std::floor(v * 100.0f))));
}
