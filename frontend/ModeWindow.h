#pragma once
#include "foundation/AllModeWindows.h"

/// Which object to show for a mode class (one entry of AllModeWindows).
using ModeWindow = AllModeWindows::ModeWindow;
