/*
 * Resets the settings to the given defaults.
 */
#include "foundation/UserOptions.h"

void UserOptions::Clone(const UserOptions& defaultOptions) {
    // Set aside first because the assignment below overwrites every field.
    std::vector<int> keep = std::move(orgScreenSize);
    *this = defaultOptions;
    orgScreenSize = std::move(keep);
}
