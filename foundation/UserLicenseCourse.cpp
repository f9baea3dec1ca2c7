#include "foundation/UserLicenseCourse.h"

UserLicenseCourse::UserLicenseCourse(int courseIndex, float courseScore, CupType cup, bool wonCup)
    : index(courseIndex), score(courseScore) {
    if (wonCup) cups.push_back(cup);
}
CupType UserLicenseCourse::FindBestCup() const { return {}; }
bool UserLicenseCourse::HasCup(CupType cup) const { return false; }
