#pragma once
#include <string>
#include <utility>

/// The finishing position recorded for one career event.
struct UserEventRank {
    std::string eventId;
    int rank = 0;

    UserEventRank() = default;
    UserEventRank(std::string id, int r) : eventId(std::move(id)), rank(r) {}
};
