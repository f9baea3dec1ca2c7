#pragma once

/// What a leaderboard ranks (stored by value, 0-based).
enum class ScoreType { Drift, TimeTrial, Distance, Overtake };
