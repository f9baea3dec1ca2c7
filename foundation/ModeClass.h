#pragma once
#include <optional>
#include <string>
#include <string_view>

/// Names a class of the mode hierarchy: how a mode definition says which mode object it builds.
/// None is an unset reference.
enum class ModeClass { None, Mode, Training, Career, Arena, LicenseMode, Offroad, Rally, Asphalt };

/// The class name ("Career", ...; "" for None): the text the statistics use for a mode.
std::string_view ModeClassName(ModeClass c);
/// The class with that exact name, or nothing.
std::optional<ModeClass> ModeClassFromName(std::string_view name);
