/*
 * Initialises the content databases at start-up and gathers leaderboard ids from the tracks into
 * the caller's list. A missing database is skipped, so the others are still initialised.
 */
#include "foundation/AssetsDB.h"

#include <algorithm>

#include "engine/core/Log.h"

void AssetsDB::Init(std::vector<std::string>& leaderboardsId) {
    if (modeDB)
        modeDB->Init();
    else
        Log::Error("modeDB BULUNAMADI");

    if (vehicleDB)
        vehicleDB->Init();
    else
        Log::Error("vehicleDB BULUNAMADI");

    if (trackDB) {
        trackDB->Init();
        for (const Track* track : trackDB->tracks)
            for (const Leaderboard& board : track->leaderboards) {
                const std::string& id = board.androidId;
                // The search covers the caller's whole list, so ids already there before the call
                // are not added again.
                if (!id.empty() && std::find(leaderboardsId.begin(), leaderboardsId.end(), id) == leaderboardsId.end())
                    leaderboardsId.push_back(id);
            }
    } else {
        Log::Error("trackDB BULUNAMADI");
    }

    if (careerDB) careerDB->Init();
    if (licenseDB) licenseDB->Init();
}
