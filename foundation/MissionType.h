#pragma once

/// The mission of a race (stored by value). Only Classic, TimeTrial and Drift have scoring rules.
enum class MissionType { Classic = 0, TimeTrial = 1, Distance = 2, Overtake = 3, Drift = 4, Survival = 5 };
