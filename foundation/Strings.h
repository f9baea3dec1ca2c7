#pragma once
#include <string>
#include <vector>

/// The error codes the game server answers with instead of a JSON reply.
class Strings {
public:
    /// Every code, in the server's order.
    static const std::vector<std::string>& serverErrors();
    /// The player's message for a code ("user_not_found_msg" for a missing user), empty when the
    /// code has none.
    static std::string GetServerErrorMsg(const std::string& code);
};
