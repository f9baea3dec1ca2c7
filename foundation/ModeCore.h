#pragma once
#include <string>
#include <vector>

#include "foundation/ModeClass.h"
#include "foundation/ModeTrackInfo.h"

class Track;
class VehicleObj;

/// The designer's definition of one game mode.
class ModeCore {
public:
    std::string title;
    std::vector<ModeTrackInfo> trackInfos = std::vector<ModeTrackInfo>(1);
    std::vector<const VehicleObj*> vehicles = std::vector<const VehicleObj*>(3);  // owned by the vehicle catalogue
    ModeClass modeType = ModeClass::None;  // which mode class this definition builds
    int modeMaxMoney = 0;                  // cap of one race's money
    float modDriftParaCarpan = 1;          // multiplier of drift money
    int goldCupMoney = 0;
    int silverCupMoney = 0;
    int bronzeCupMoney = 0;
    std::string menuAtlas;
    std::string menuSpriteName;
    bool active = true;  // listed in the menus

    /// The first track entry whose track has the same scene name (exact); null when none.
    const ModeTrackInfo* FindTrackInfo(const Track& track) const;
};
