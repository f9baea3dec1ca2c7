#pragma once
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/save/FieldTable.h"

/// The completed career events of one season.
struct UserEvent {
    std::string seasonId;
    std::vector<std::string> events;  // ids of completed events, each once

    UserEvent() = default;
    explicit UserEvent(std::string season) : seasonId(std::move(season)) {}

    /// Records the event id unless it is already recorded.
    void CompleteEvent(const std::string& eventId);
    /// True when the event id is recorded.
    bool IsEventCompleted(const std::string& eventId) const;

    static constexpr auto Fields() {
        return std::tuple{MakeField("seasonId", &UserEvent::seasonId), MakeField("events", &UserEvent::events)};
    }
};
