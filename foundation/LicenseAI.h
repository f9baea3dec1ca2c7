#pragma once
#include "foundation/ReplayData.h"

/// A recorded opponent run of a licence course.
struct LicenseAI {
    ReplayData replayData;
};
