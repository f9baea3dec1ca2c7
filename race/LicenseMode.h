/*
 * Mode that reports ModeClass::LicenseMode, built from the core alone or with a licence and course
 * passed on to Mode.
 */
#pragma once
#include "foundation/Mode.h"

/// A licence course.
class LicenseMode : public Mode {
public:
    explicit LicenseMode(const ModeCore* core) : Mode(core) {}
    LicenseMode(const ModeCore* core, License* license, LicenseCourse* course) : Mode(core, license, course) {}
    ModeClass modeClass() const override { return ModeClass::LicenseMode; }
};
