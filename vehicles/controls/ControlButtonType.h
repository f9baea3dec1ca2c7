#pragma once

/// Which on-screen control a ControlButton is.
enum class ControlButtonType { Forward = 0, Backward = 1, Left = 2, Right = 3, Handbrake = 4, Backward2 = 5 };
