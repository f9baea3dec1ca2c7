#pragma once
#include <map>
#include <memory>
#include <vector>

#include "foundation/MissionTypeObj.h"

/// Catalogue of mission types with their menu pictures (not part of the settings record).
class MissionTypeDB {
public:
    /// The catalogue; an empty slot is a null entry.
    struct AllMissionTypes {
        std::vector<std::unique_ptr<MissionTypeObj>> missionTypes;
    };

    AllMissionTypes allMissionTypes;
    std::vector<MissionTypeObj*> missionTypes;              // built by Init
    std::map<MissionType, MissionTypeObj*> missionTypesByName;  // built by Init; first type wins

    /// Drops empty entries, then lists the entries and indexes them by type.
    void Init();
    int MissionTypeCount() const { return static_cast<int>(missionTypes.size()); }
    /// Removes the empty entries of the catalogue, keeping the order.
    void RemoveNullObjects();
};
