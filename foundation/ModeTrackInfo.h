#pragma once

struct TrackObj;

/// A mode's settings for one track of the catalogue.
struct ModeTrackInfo {
    const TrackObj* trackObj = nullptr;  // owned by the track catalogue
    float startTime = 0;                 // countdown of a timed race on the track, seconds
    int laps = 1;
};
