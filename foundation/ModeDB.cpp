/*
 * Init lists active definitions as pointers into the owned objects, while the career lookup scans
 * the catalogue itself and needs no Init.
 */
#include "foundation/ModeDB.h"

void ModeDB::Init() {
    modes.clear();
    for (auto& obj : allModes.modes)
        if (obj && obj->modeCore.active) modes.push_back(&obj->modeCore);
}

ModeCore* ModeDB::FindCareerModeCore() {
    for (auto& obj : allModes.modes)
        if (obj && obj->modeCore.modeType == ModeClass::Career) return &obj->modeCore;
    return nullptr;
}
