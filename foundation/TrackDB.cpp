#include "foundation/TrackDB.h"

#include <algorithm>

void TrackDB::Init() {
    tracks.clear();
    tracksByName.clear();
    for (auto& obj : allTracks.tracks) {
        // The content loader refuses empty entries; one set up in code is skipped.
        if (!obj) continue;
        tracks.push_back(&obj->m_track);
        tracksByName.emplace(obj->m_track.sceneName, &obj->m_track);
    }
}

void TrackDB::RemoveNullObjects() {
    auto& list = allTracks.tracks;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}
