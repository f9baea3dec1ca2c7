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

/// The cached copy of the player's progress as the profile server holds it. Every record is a
/// copy of its own, never the local one. Without a profile the copy holds nothing read yet:
/// only a server reply or its saved copy gives it one.
struct RemoteUser {
    std::shared_ptr<UserProfile> profile;
    UserFinance finance;
    std::vector<UserEvent> events;
    std::vector<UserEventRank> eventRanks;
    std::map<VehicleClass, UserLicense> userLicenses;
    VehicleInventory vehicleInventory;
    UserStatics statics;
    bool isDifferent = false;  // the server's verdict that its copy differs from the device's
    /// The server's reply held no usable finance: `finance` is the default and a download
    /// leaves the local money alone. Saved last; files written before it read as false.
    bool financeAbsent = false;

    static constexpr auto Fields() {
        return std::tuple{MakeField("profile", &RemoteUser::profile), MakeField("finance", &RemoteUser::finance),
                          MakeField("events", &RemoteUser::events), MakeField("eventRanks", &RemoteUser::eventRanks),
                          MakeField("userLicenses", &RemoteUser::userLicenses),
                          MakeField("vehicleInventory", &RemoteUser::vehicleInventory),
                          MakeField("statics", &RemoteUser::statics), MakeField("isDifferent", &RemoteUser::isDifferent),
                          MakeField("financeAbsent", &RemoteUser::financeAbsent)};
    }
};
