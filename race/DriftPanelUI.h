#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "foundation/DriftPrizeType.h"

class Sprite;
class TextLabel;
class Widget;

/// The drift-chain panel: counts the running chain's points, pops them when the chain ends,
/// announces a won prize on an orange-to-violet background, shows CRASH when the chain failed.
/// It stays at alpha 0 between chains.
class DriftPanelUI : public Behaviour {
public:
    Ref<TextLabel> currentDriftPoints, currentDriftPoints2;
    Ref<TextLabel> driftTitle;
    Ref<Sprite> bg;
    Ref<Widget> m_widget;
    Color orgColor = Color::FromBytes(255, 109, 30, 255);
    Color prizeColor = Color::FromBytes(253, 39, 255, 255);
    Vector3 effectScale{2.2f, 2.2f, 2.2f};

    /// Points at normal size and opaque, title "DRIFT" at 50, background in `orgColor`.
    void ResetEffects();
    /// Shows the running chain's points (each physics step of a chain).
    void SetDriftPoint(float drift);
    /// The chain failed: both points labels read CRASH while the panel fades.
    void DriftFailed();
    /// Fades the panel out in 0.4 s and resets the effects.
    void Hide();
    /// Fades the panel in within 0.1 s.
    void Show();
    /// The points pop to `effectScale` in 0.2 s and fade from 0.15 s on.
    void DoPointEffect();
    /// The prize's title and font size, the background toward `prizeColor`.
    void PrizeEffector(DriftPrizeType prizeType);
    /// The chain ended and its prize was judged: pop, fade and the prize when one was won.
    void DriftEnded();
    bool takesStepCallbacks() const override { return false; }

private:
    Widget* Panel();
};
