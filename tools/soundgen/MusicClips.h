#pragma once
#include "tools/soundgen/ClipSet.h"

/// The two music loops (menu and race): a small sequencer with drums, bass, pads, arpeggio and
/// lead, rendered onto a looping buffer of whole bars.
class MusicClips {
public:
    static void AddAll(ClipSet& set);
};
