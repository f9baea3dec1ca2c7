#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class PlayUISound;
class TextLabel;
enum class PriceType;

/// The menu's money label: rolls from the amount shown to the player's new balance (up or down)
/// 0.5 s after the money changes, with the coin sound. Without the game manager it shows "0".
class FinanceMoney : public Behaviour {
public:
    Ref<TextLabel> label;
    /// The last label that was enabled.
    static inline FinanceMoney* Instance = nullptr;
    Ref<PlayUISound> sound;
    /// The amount shown now.
    int64_t money = 0;
    /// The balance read last from the player's finances.
    int64_t totalMoney = 0;
    float duration = 0.5f;
    /// The amount the roll reached (kept equal to the shown amount).
    int64_t score = 0;

    /// Shows the current money at once.
    void RefreshValue();
    /// Rolls to the current money after `delay` scaled seconds.
    void UpdateMoney(float delay);
    /// Handler of the finance event: a money change rolls 0.5 s later.
    void OnFinanceChanged(PriceType type);

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }

private:
    Routine Roll(float delay);
    bool subscribed_ = false;
};
