#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Track.h"
#include "foundation/TrackObj.h"

/// The track catalogue: owns the track records and indexes them by scene name.
class TrackDB {
public:
    /// The catalogue in menu order; an empty slot is a null entry.
    struct AllTracks {
        std::vector<std::unique_ptr<TrackObj>> tracks;
    };

    AllTracks allTracks;
    std::vector<Track*> tracks;                              // built by Init, catalogue order
    std::unordered_map<std::string, Track*> tracksByName;  // built by Init; first scene name wins

    /// Builds tracks and tracksByName from the catalogue.
    void Init();
    /// Number of tracks built by Init.
    int TrackCount() const { return static_cast<int>(tracks.size()); }
    /// Removes the empty entries of the catalogue, keeping the order.
    void RemoveNullObjects();
};
