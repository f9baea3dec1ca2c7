/*
 * Builds one course result and answers which cups it holds, testing from the best cup down.
 */
#include "foundation/UserLicenseCourse.h"

#include <algorithm>

UserLicenseCourse::UserLicenseCourse(int courseIndex, float courseScore, CupType cup, bool wonCup)
    : index(courseIndex), score(courseScore) {
    if (wonCup) cups.push_back(cup);
}

CupType UserLicenseCourse::FindBestCup() const {
    if (HasCup(CupType::Gold)) return CupType::Gold;
    if (HasCup(CupType::Silver)) return CupType::Silver;
    // Bronze alone does not prove a win; HasCup tells the two cases apart.
    return CupType::Bronz;
}

bool UserLicenseCourse::HasCup(CupType cup) const { return std::find(cups.begin(), cups.end(), cup) != cups.end(); }
