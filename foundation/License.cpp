/*
 * Finds courses by stored index or list position, returning pointers into the licence's own
 * vector.
 */
#include "foundation/License.h"

#include <algorithm>

LicenseCourse* License::GetCourseByInd(int m_ind) {
    for (LicenseCourse& course : courses)
        if (course.index == m_ind) return &course;
    return nullptr;
}

LicenseCourse* License::GetPrevCourse(int index) {
    if (courses.empty()) return nullptr;
    // With three courses, index 0 or 1 gives position 0 and index 9 gives position 2.
    int pos = std::clamp(index - 1, 0, static_cast<int>(courses.size()) - 1);
    return &courses[static_cast<size_t>(pos)];
}
