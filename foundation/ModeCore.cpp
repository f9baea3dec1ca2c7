/*
 * Skips entries without a track object; the returned pointer goes into trackInfos and dangles once
 * that vector reallocates.
 */
#include "foundation/ModeCore.h"

#include "foundation/TrackObj.h"

const ModeTrackInfo* ModeCore::FindTrackInfo(const Track& track) const {
    for (const ModeTrackInfo& info : trackInfos)
        if (info.trackObj && info.trackObj->m_track.sceneName == track.sceneName) return &info;
    return nullptr;
}
