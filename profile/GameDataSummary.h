#pragma once
#include <cstdint>
#include <string>

struct RemoteUser;

/// The figures of the cached server copy that the sync screens show.
struct GameDataSummary {
    int64_t money = 0;
    int gold = 0;
    int vehicleCount = 0;
    /// Names of the completed licences, joined with ", ".
    std::string licenses;
    /// Seasons with completed events.
    int eventCount = 0;
    /// The server's verdict that its copy differs from the device's.
    bool isDifferent = false;
    /// The copy's profile last_sync (UTC seconds).
    int64_t last_sync = 0;

    void FromRemoteUser(const RemoteUser& user);
};
