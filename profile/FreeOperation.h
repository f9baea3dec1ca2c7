#pragma once
#include <optional>
#include <string_view>

/// A free reward operation the player can use once (stored by value, 0-based).
enum class FreeOperation { Rate, Invite, FBLike, FBOfficialLike, TwitterFollow, InstagramFollow, Youtube };

/// The operation of that exact name, or none.
std::optional<FreeOperation> ParseFreeOperation(std::string_view name);
