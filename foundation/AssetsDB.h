#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/AchievementsDB.h"
#include "foundation/CareerDB.h"
#include "foundation/DailyRewardsDB.h"
#include "foundation/LicenseDB.h"
#include "foundation/ModeDB.h"
#include "foundation/TrackDB.h"
#include "foundation/VehicleDB.h"

class SpriteAtlas;

/// The content databases. Any of them may be missing (null); the records inside live as long as
/// this object and keep their addresses when it moves.
class AssetsDB {
public:
    std::unique_ptr<VehicleDB> vehicleDB;
    std::unique_ptr<TrackDB> trackDB;
    std::unique_ptr<ModeDB> modeDB;
    std::unique_ptr<CareerDB> careerDB;
    std::unique_ptr<DailyRewardsDB> dailyRewardsDB;
    std::unique_ptr<AchievementsDB> achievementsDB;
    std::unique_ptr<LicenseDB> licenseDB;
    /// Sprite atlases; three empty slots to start with, filled by the opening scene.
    std::vector<std::shared_ptr<SpriteAtlas>> atlases = std::vector<std::shared_ptr<SpriteAtlas>>(3);

    /// Indexes the databases in start-up order (modes, vehicles, tracks, career, licences),
    /// logging a missing mode, vehicle or track database, and appends each distinct non-empty
    /// leaderboard id of the tracks to leaderboardsId in first-seen order. Run once per process.
    void Init(std::vector<std::string>& leaderboardsId);
};
