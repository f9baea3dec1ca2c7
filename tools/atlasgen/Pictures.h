#pragma once
#include "tools/atlasgen/Canvas.h"

// The menu tiles' pictures, drawn from shapes: a landscape per track, an emblem per game mode
// and per career season, and the white licence shields the badges tint.
namespace Pictures {

/// How a track's picture looks: sky, hills, ground, the road's shape and a feature.
struct TrackLook {
    unsigned skyTop, skyBottom, hills, ground, road;
    enum class Road { Loop, Winding, Straight } shape;
    enum class Feature { Pines, Mesas, Peaks, Harbour, Quarry, Ice } feature;
};
void Track(Canvas& c, int x, int y, int w, int h, const TrackLook& look);

enum class ModeEmblem { Career, License, Training, Arena };
void Mode(Canvas& c, int x, int y, int w, int h, ModeEmblem emblem, unsigned top, unsigned bottom);

/// A season: a diagonal band of the season's colours and `stars` stars.
void Season(Canvas& c, int x, int y, int w, int h, unsigned top, unsigned bottom, unsigned band, int stars);

/// A white shield with `bars` chevrons (the badge's colour comes from the widget's tint).
void Shield(Canvas& c, int x, int y, int w, int h, int bars);

Canvas::RGBA Hex(unsigned v, float a = 1);

}  // namespace Pictures
