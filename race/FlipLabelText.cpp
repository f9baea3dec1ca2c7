/*
 * Shows a short series of texts on one label, hiding each change of text behind a horizontal
 * squeeze. Enabling restores the scale and starts the series; a coroutine then times the remaining
 * texts and the closing sound. Disabling restores the scale, so a fold cut short leaves no
 * squeezed label.
 */
#include "race/FlipLabelText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/ScaleAnimation.h"
#include "engine/ui/TextLabel.h"
#include "foundation/AudioController.h"
#include "foundation/Custom.h"
#include "foundation/Yielders.h"

namespace {
constexpr float kShown = 2.0f;   // s each text stays
constexpr float kFold = 0.2f;    // s of each half of a flip
const Vector3 kOne{1, 1, 1};
}  // namespace

void FlipLabelText::OnEnable() {
    transform()->setLocalScale(kOne);
    Flip();
}

void FlipLabelText::OnDisable() { transform()->setLocalScale(kOne); }

void FlipLabelText::Flip() {
    // An empty first text turns the whole series off, including the sound.
    if (texts.empty() || texts[0].empty()) return;
    if (label) label->setText(Custom::GetLocalizeStr(texts[0], ""));
    StartCoroutine(Flips());
}

Routine FlipLabelText::Flips() {
    for (size_t i = 1; i < texts.size(); ++i) {
        co_await Yielders::Get(kShown);
        ScaleAnimation::Begin(gameObject(), kFold, toScale);
        // The text is swapped only once the fold is over, when the label is narrowest. With two
        // texts the swap comes at 2.2 s.
        co_await Yielders::Get(kFold);
        if (label) label->setText(Custom::GetLocalizeStr(texts[i], ""));
        ScaleAnimation::Begin(gameObject(), kFold, kOne);
    }
    if (AudioController* a = AudioController::Instance) a->Flip(true);
}
