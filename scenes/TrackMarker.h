#pragma once
#include "engine/core/Component.h"
#include "race/SignType.h"

/// Marks a generated track object with what it is for, so the race components can be attached
/// to the right objects: the sign type of a corner sign, the order of a replay point.
class TrackMarker final : public Component {
public:
    enum class Kind { Finish, Checkpoint, Sign, ReplayPoint, TunnelZone, StartLine };
    /// Corner sign types: the race's own.
    using SignType = ::SignType;

    TrackMarker() = default;
    TrackMarker(Kind k, int i, SignType s = SignType::Caution) : kind(k), index(i), sign(s) {}

    Kind kind = Kind::Finish;
    /// Order along the route (signs, replay points, tunnel zones).
    int index = 0;
    SignType sign = SignType::Caution;
    /// Route distance of the marker, metres.
    float distance = 0;

    static const char* SignName(SignType s);
};
