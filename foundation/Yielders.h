#pragma once
#include <unordered_map>

#include "engine/core/Routine.h"

/// Shared wait objects, one per duration, and a wait on unscaled time.
class Yielders {
public:
    /// The same object for the same duration on every call.
    static const WaitForSeconds* Get(float seconds);
    /// Yields one frame at a time until `time` unscaled seconds have passed; ends at once for 0 or less.
    static Routine WaitForRealSeconds(float time);
    static size_t cachedCount();

private:
    static std::unordered_map<float, WaitForSeconds>& TimeInterval();
};
