/*
 * Writes one log line per click and changes no game data.
 */
#include "frontend/ResetGameDataButton.h"

#include "engine/core/Log.h"

void ResetGameDataButton::OnClick() { Log::Info("popup"); }
