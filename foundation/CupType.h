#pragma once

/// A cup won in a race or course (stored by value, 0-based).
enum class CupType { Gold, Silver, Bronz };
