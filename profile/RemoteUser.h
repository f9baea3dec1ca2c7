#pragma once
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/save/FieldTable.h"
#include "foundation/VehicleClass.h"
#include "profile/UserEvent.h"
#include "profile/UserEventRank.h"
#include "profile/UserFinance.h"
#include "foundation/UserLicense.h"
#include "profile/UserProfile.h"
#include "profile/UserStatics.h"
#include "profile/UserVehicle.h"

/// The cached copy of the player's progress as the profile server holds it. `profile` may be
/// the very object the store holds as the local profile (the server login shares it).
struct RemoteUser {
    std::shared_ptr<UserProfile> profile = std::make_shared<UserProfile>();
    UserFinance finance;
    std::vector<UserEvent> events;
    std::vector<UserEventRank> eventRanks;
    std::map<VehicleClass, UserLicense> userLicenses;
    VehicleInventory vehicleInventory;
    UserStatics statics;
    bool isDifferent = false;  // the server's verdict that its copy differs from the device's

    static constexpr auto Fields() {
        return std::tuple{MakeField("profile", &RemoteUser::profile), MakeField("finance", &RemoteUser::finance),
                          MakeField("events", &RemoteUser::events), MakeField("eventRanks", &RemoteUser::eventRanks),
                          MakeField("userLicenses", &RemoteUser::userLicenses),
                          MakeField("vehicleInventory", &RemoteUser::vehicleInventory),
                          MakeField("statics", &RemoteUser::statics), MakeField("isDifferent", &RemoteUser::isDifferent)};
    }
};
