#include "profile/FreeOperation.h"

std::optional<FreeOperation> ParseFreeOperation(std::string_view) { return std::nullopt; }
