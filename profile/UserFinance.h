#pragma once
#include <cstdint>
#include <tuple>

#include "engine/save/FieldTable.h"
#include "foundation/PriceType.h"

/// The player's two currencies.
struct UserFinance {
    int32_t money = 0;
    int32_t gold = 0;

    UserFinance() = default;
    UserFinance(int defaultMoney, int defaultGold) : money(defaultMoney), gold(defaultGold) {}

    /// True when the balance of the price's currency covers it (gold for Gold, money otherwise).
    bool HasAmount(PriceType type, int price) const { return type == PriceType::Gold ? gold >= price : money >= price; }

    static constexpr auto Fields() {
        return std::tuple{MakeField("money", &UserFinance::money), MakeField("gold", &UserFinance::gold)};
    }
};
