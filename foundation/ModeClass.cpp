/*
 * Converts between mode classes and their names by scanning one table in both directions, so the
 * two conversions cannot disagree. None has no row: its name is empty, and the empty name finds no
 * class.
 */
#include "foundation/ModeClass.h"

#include <array>
#include <utility>

namespace {
// Keep the size equal to the number of rows; a spare element would be {None, ""} and make the
// empty name match None.
constexpr std::array<std::pair<ModeClass, std::string_view>, 8> kNames{{
    {ModeClass::Mode, "Mode"},
    {ModeClass::Training, "Training"},
    {ModeClass::Career, "Career"},
    {ModeClass::Arena, "Arena"},
    {ModeClass::LicenseMode, "LicenseMode"},
    {ModeClass::Offroad, "Offroad"},
    {ModeClass::Rally, "Rally"},
    {ModeClass::Asphalt, "Asphalt"},
}};
}  // namespace

std::string_view ModeClassName(ModeClass c) {
    for (const auto& [cls, name] : kNames)
        if (cls == c) return name;
    return "";
}

std::optional<ModeClass> ModeClassFromName(std::string_view name) {
    for (const auto& [cls, n] : kNames)
        if (n == name) return cls;
    return std::nullopt;
}
