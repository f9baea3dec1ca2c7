#pragma once

/// How an amount changes a balance (stored by value, 0-based).
enum class Operation { Add, Sub, Equal };
