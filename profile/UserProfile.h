#pragma once
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "engine/save/FieldTable.h"

/// The player's identity on the profile server.
struct UserProfile {
    int64_t client_id = 0;  // 0: not logged in to the profile server
    std::string gs_id;      // game-services player id bound to this profile
    std::string gs_username;
    std::string display_name;  // a new profile gets a random "Player " name from the store
    std::string email;
    int64_t last_sync = 0;  // UTC seconds of the last upload; 0 = never
    std::string device_id;

    void Create(std::string displayName, std::string deviceId) {
        display_name = std::move(displayName);
        device_id = std::move(deviceId);
    }

    static constexpr auto Fields() {
        return std::tuple{MakeField("client_id", &UserProfile::client_id), MakeField("gs_id", &UserProfile::gs_id),
                          MakeField("gs_username", &UserProfile::gs_username),
                          MakeField("display_name", &UserProfile::display_name),
                          MakeField("email", &UserProfile::email), MakeField("last_sync", &UserProfile::last_sync),
                          MakeField("device_id", &UserProfile::device_id)};
    }
};
