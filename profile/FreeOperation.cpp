/*
 * Looks a name up in a fixed table by exact, case-sensitive comparison, so "Rate" is found and
 * "rate" gives none.
 */
#include "profile/FreeOperation.h"

#include <array>
#include <utility>

std::optional<FreeOperation> ParseFreeOperation(std::string_view name) {
    // The array size must equal the number of rows: a spare row would hold an empty name paired
    // with Rate, and an empty input would match it.
    static constexpr std::array<std::pair<std::string_view, FreeOperation>, 7> kNames{{
        {"Rate", FreeOperation::Rate},
        {"Invite", FreeOperation::Invite},
        {"FBLike", FreeOperation::FBLike},
        {"FBOfficialLike", FreeOperation::FBOfficialLike},
        {"TwitterFollow", FreeOperation::TwitterFollow},
        {"InstagramFollow", FreeOperation::InstagramFollow},
        {"Youtube", FreeOperation::Youtube},
    }};
    for (const auto& [text, op] : kNames)
        if (text == name) return op;
    return std::nullopt;
}
