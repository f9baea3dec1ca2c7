#pragma once

/// The record groups of a sync request (Tracks and DailyRewards add nothing to it).
enum class SyncDataType { Finance = 0, Statics = 1, Events = 2, Vehicles = 3, Tracks = 4, EventRanks = 5,
                          DailyRewards = 6, Licenses = 7, All = 8 };

/// Whether a sync reads the server's copy or writes the device's progress (sent by name).
enum class ServerSyncType { Read = 0, Write = 1 };
