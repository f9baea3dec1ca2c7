/*
 * Maps a sign type to a constant string, which the track builder puts into the names of sign
 * objects.
 */
#include "scenes/TrackMarker.h"

const char* TrackMarker::SignName(SignType s) {
    switch (s) {
        case SignType::EasyLeft: return "EasyLeft";
        case SignType::MediumLeft: return "MediumLeft";
        case SignType::HardLeft: return "HardLeft";
        case SignType::EasyRight: return "EasyRight";
        case SignType::MediumRight: return "MediumRight";
        case SignType::HardRight: return "HardRight";
        case SignType::Jump: return "Jump";
        case SignType::Caution: return "Caution";
    }
    // A value cast from outside the listed types ends here, so the result is never null.
    return "Caution";
}
