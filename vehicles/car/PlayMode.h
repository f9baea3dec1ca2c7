#pragma once

/// Whether a car is driven (Playing) or plays back recorded samples (Replaying).
enum class PlayMode { Playing = 0, Replaying = 1 };
