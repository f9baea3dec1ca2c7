#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/License.h"
#include "foundation/LicenseObj.h"
#include "foundation/VehicleClass.h"

/// The licence catalogue: owns the licences and indexes them by vehicle class.
struct UserLicense;

class LicenseDB {
public:
    std::vector<std::unique_ptr<LicenseObj>> licenseObjs;  // the catalogue
    std::vector<License*> licenses;                        // built by Init, catalogue order
    std::map<VehicleClass, License*> licensesByClass;      // built by Init; first licence of a class wins

    /// Clears the completion flags and builds licenses and licensesByClass.
    void Init();
    /// Position of the first licence with that id; 0 when none has it.
    int GetIndexOf(const std::string& id) const;
    int LicenseCount() const { return static_cast<int>(licenses.size()); }
    /// Number of courses of the class's licence; 0 when there is none.
    int GetLicenseCourseCount(VehicleClass m_vehicleClass) const;
    /// The class's licence, or null.
    License* FindLicense(VehicleClass m_vehicleClass) const;
    /// Copies one class's progress from the player's record into every licence of the class.
    void SetCompleted(const UserLicense& userLicense);
    /// Marks every licence and course not completed.
    void ClearCompleted();
};
