/*
 * Searches the track's leaderboards by androidId, in list order. HasLeaderboard tells an unknown
 * id from a real TimeTrial board, which GetLeaderboardScoreType alone cannot.
 */
#include "foundation/Track.h"

bool Track::HasLeaderboard(const std::string& leaderboardId) const {
    for (const Leaderboard& board : leaderboards)
        if (board.androidId == leaderboardId) return true;
    return false;
}

ScoreType Track::GetLeaderboardScoreType(const std::string& leaderboardId) const {
    for (const Leaderboard& board : leaderboards)
        if (board.androidId == leaderboardId) return board.scoreType;
    return ScoreType::TimeTrial;
}
