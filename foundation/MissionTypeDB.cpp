/*
 * Builds a list and a by-type index of non-owning pointers into the catalogue; null slots go first
 * because the loop dereferences every entry.
 */
#include "foundation/MissionTypeDB.h"

#include <algorithm>

void MissionTypeDB::Init() {
    RemoveNullObjects();
    missionTypes.clear();
    for (auto& obj : allMissionTypes.missionTypes) {
        missionTypes.push_back(obj.get());
        missionTypesByName.emplace(obj->type, obj.get());
    }
}

void MissionTypeDB::RemoveNullObjects() {
    auto& list = allMissionTypes.missionTypes;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}
