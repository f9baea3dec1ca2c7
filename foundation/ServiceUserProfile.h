/*
 * Holds a game-services account as plain values and pairs each saved name with its member in a
 * field table.
 */
#pragma once
#include <string>
#include <tuple>

#include "engine/save/FieldTable.h"
#include "foundation/SocialMediaName.h"

/// The platform game-services account, as the services adapter fills it.
struct ServiceUserProfile {
    std::string playerId;
    std::string email;
    std::string username;
    std::string displayName;
    SocialMediaName media = SocialMediaName::GameServices;

    // A new member needs an entry here as well, or code that walks this table will not see it.
    static constexpr auto Fields() {
        return std::tuple{MakeField("playerId", &ServiceUserProfile::playerId),
                          MakeField("email", &ServiceUserProfile::email),
                          MakeField("username", &ServiceUserProfile::username),
                          MakeField("displayName", &ServiceUserProfile::displayName),
                          MakeField("media", &ServiceUserProfile::media)};
    }
};
