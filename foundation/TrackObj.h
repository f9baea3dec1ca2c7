#pragma once
#include <string>

#include "foundation/Track.h"

/// One catalogue asset of a track.
struct TrackObj {
    Track m_track;
    std::string mAtlas;
    std::string mSpriteName;
};
