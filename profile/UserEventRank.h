/*
 * Pairs an event id with a finishing rank and lists both as named fields; a default-built record
 * has an empty id and rank 0.
 */
#pragma once
#include <string>
#include <tuple>
#include <utility>

#include "engine/save/FieldTable.h"

/// The finishing position recorded for one career event.
struct UserEventRank {
    std::string eventId;
    int rank = 0;

    UserEventRank() = default;
    UserEventRank(std::string id, int r) : eventId(std::move(id)), rank(r) {}

    static constexpr auto Fields() {
        return std::tuple{MakeField("eventId", &UserEventRank::eventId), MakeField("rank", &UserEventRank::rank)};
    }
};
