#pragma once
#include <string>

#include "engine/core/Event.h"

/// How a rewarded video ended for its caller.
enum class RewardedResponse { NoActiveNetwork = 0, RewardedNotReady = 1, Completed = 2, Skipped = 3, Failed = 4 };

/// Listeners learn whether a rewarded video is loaded.
using RewardedAdLoadedEvent = Event<bool>;
/// Listeners learn which network showed a rewarded video and how it ended.
using RewardedCompletedEvent = Event<std::string, RewardedResponse>;
