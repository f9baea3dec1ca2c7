#pragma once
#include "vehicles/ReplayData.h"

/// A recorded opponent run of a licence course.
struct LicenseAI {
    ReplayData replayData;
};
