#pragma once

/// The kind of a daily reward (0-based).
enum class DailyRewardType { Coin, Car };
