#pragma once

/// The currency of a price (stored by value, 0-based).
enum class PriceType { Money, Gold };
