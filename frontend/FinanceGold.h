#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class PlayUISound;
class TextLabel;
enum class PriceType;

/// The menu's gold label: rolls from the amount shown to the player's new gold (up or down)
/// 0.1 s after the gold changes, with its own sound. Without the game manager it shows "0".
class FinanceGold : public Behaviour {
public:
    Ref<TextLabel> label;
    /// The last label that woke.
    static inline FinanceGold* Instance = nullptr;
    /// The roll sound (found on the object).
    Ref<PlayUISound> sound;
    /// The amount shown now.
    int64_t Gold = 0;
    /// The gold read last from the player's finances.
    int64_t totalGold = 0;
    float duration = 0.5f;
    /// The amount the roll reached (kept equal to the shown amount).
    int64_t score = 0;

    /// Rolls to the current gold after `delay` scaled seconds.
    void UpdateGold(float delay);
    /// Handler of the finance event: a gold change rolls 0.1 s later.
    void OnFinanceChanged(PriceType type);

    bool takesStepCallbacks() const override { return false; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    Routine Roll(float delay);
    bool subscribed_ = false;
};
