#pragma once
#include "foundation/License.h"

/// One catalogue asset of a licence.
struct LicenseObj {
    License license;
};
