#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "foundation/LicenseCourse.h"
#include "foundation/VehicleClass.h"

/// A driving licence of one vehicle class: a series of courses.
class License {
public:
    std::string id;
    std::string licenseName;
    std::string sceneName;  // the licence test scene
    std::string vehicleId;
    VehicleClass vehicleClass = VehicleClass::Rally2WD;
    std::string bonusVehicle;  // names the car unlocked by passing the licence
    std::string atlas;
    std::string spritename;
    Color iconColor = Color::white();
    std::vector<LicenseCourse> courses;  // play order
    bool completed = false;              // mirror of the player's progress

    /// The first course with that index, or null.
    LicenseCourse* GetCourseByInd(int m_ind);
    /// The course at list position index - 1, clamped to the list; null for a licence without courses.
    LicenseCourse* GetPrevCourse(int index);
};
