#pragma once
#include <string>

/// One sprite of an atlas: its rectangle in the atlas image (pixels, origin top-left as the
/// image file stores it) and the borders a sliced sprite keeps unscaled.
struct SpriteFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    bool hasBorder() const { return (borderLeft | borderRight | borderTop | borderBottom) != 0; }
};
