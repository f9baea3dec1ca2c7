#pragma once
#include <string>
#include <unordered_map>
#include <utility>

class TrackObj;
class VehicleObj;

/// What the catalogue readers may refer to by id: the cars by vehicle id and the tracks by
/// scene name (with their catalogue position).
struct ContentCatalogues {
    std::unordered_map<std::string, const VehicleObj*> vehicles;
    std::unordered_map<std::string, std::pair<const TrackObj*, size_t>> tracks;
};
