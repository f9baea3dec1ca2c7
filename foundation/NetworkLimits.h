#pragma once
// Every time limit of the game's network and service waits, in one place.
#include <chrono>

namespace NetworkLimits {
using std::chrono::milliseconds;
/// Connecting to a web server (the HTTP client's own limit).
inline constexpr milliseconds kHttpConnect{5000};
/// A whole web request, from start to last byte (the HTTP client's own limit).
inline constexpr milliseconds kHttpRequest{15000};
/// The platform game services' sign-in.
inline constexpr float kServicesSignInSeconds = 30;
/// Loading the player's leaderboard scores after sign-in.
inline constexpr float kScoreLoadingSeconds = 15;
/// The opening's wait for the advertising start-up.
inline constexpr float kAdsStartupWaitSeconds = 10;
/// The profile-server login routine as a whole.
inline constexpr float kLoginRoutineSeconds = 30;
}  // namespace NetworkLimits
