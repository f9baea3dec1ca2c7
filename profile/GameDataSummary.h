#pragma once
#include <cstdint>
#include <string>

class LicenseDB;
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

    /// Fills the figures from the copy; the licence names come from the game manager's catalogue.
    void FromRemoteUser(const RemoteUser& user);
    /// The same with the licence names from `catalogue` (none: the names stay as they were).
    void FromRemoteUser(const RemoteUser& user, const LicenseDB* catalogue);
};
