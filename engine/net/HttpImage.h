#pragma once
#include <cstdint>
#include <vector>

/// A decoded picture: RGBA8 rows from the top, `width * height * 4` bytes.
struct HttpImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
};
