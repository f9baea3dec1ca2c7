#pragma once

/// The weather of a track (0-based).
enum class Weather { Sunny, Rainy, Snowy };
