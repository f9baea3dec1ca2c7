/*
 * Rasterises shapes into an RGBA8 buffer and saves it as PNG. FillGradient asks a distance
 * function about the centre of each pixel, turns the answer into coverage and blends the colour
 * over what is already there; Fill passes it the same colour twice. Later shapes cover earlier
 * ones, so call order sets depth. The static functions supply distances that callers combine, with
 * min to join shapes and max to intersect them.
 */
#include "tools/atlasgen/Canvas.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

Canvas::Canvas(int width, int height) : width_(width), height_(height), px_(static_cast<size_t>(width) * height * 4, 0) {}

void Canvas::Fill(int x, int y, int w, int h, RGBA color, const Sdf& sdf) { FillGradient(x, y, w, h, color, color, sdf); }

void Canvas::FillGradient(int x, int y, int w, int h, RGBA top, RGBA bottom, const Sdf& sdf) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int px = x + i, py = y + j;
            if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
            const float lx = i + 0.5f - w * 0.5f, ly = j + 0.5f - h * 0.5f;
            // The soft edge straddles the outline: a distance of -0.5 gives full cover, 0 gives
            // half and 0.5 gives none.
            const float cover = std::clamp(0.5f - sdf(lx, ly), 0.0f, 1.0f);
            if (cover <= 0) continue;
            const float t = h > 1 ? static_cast<float>(j) / (h - 1) : 0.0f;
            RGBA c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t,
                   (top.a + (bottom.a - top.a) * t) * cover};
            uint8_t* d = &px_[(static_cast<size_t>(py) * width_ + px) * 4];
            const float da = d[3] / 255.0f;
            // Colour is stored without alpha multiplied in, so mix divides by the resulting alpha.
            // Half-transparent white on an empty pixel gives alpha 0.5 and colour 0.5 / 0.5 = 1,
            // not grey.
            const float oa = c.a + da * (1 - c.a);
            auto mix = [&](float s, uint8_t dst) {
                return oa > 0 ? (s * c.a + dst / 255.0f * da * (1 - c.a)) / oa : 0.0f;
            };
            d[0] = static_cast<uint8_t>(std::lround(mix(c.r, d[0]) * 255));
            d[1] = static_cast<uint8_t>(std::lround(mix(c.g, d[1]) * 255));
            d[2] = static_cast<uint8_t>(std::lround(mix(c.b, d[2]) * 255));
            d[3] = static_cast<uint8_t>(std::lround(oa * 255));
        }
}

bool Canvas::WritePng(const std::string& path) const {
    return stbi_write_png(path.c_str(), width_, height_, 4, px_.data(), width_ * 4) != 0;
}

float Canvas::RoundedBox(float x, float y, float hw, float hh, float r) {
    // Offsets from the inner box whose corners are the arcs' centres. With half-sizes 10, radius 3
    // and the point (12, 0), qx is 5 and qy is -7, so the result is 5 - 3 = 2 pixels outside.
    const float qx = std::fabs(x) - hw + r, qy = std::fabs(y) - hh + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float Canvas::Circle(float x, float y, float r) { return std::sqrt(x * x + y * y) - r; }

float Canvas::Segment(float x, float y, float ax, float ay, float bx, float by, float th) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // The clamp keeps the nearest point between the two ends, which gives round caps. The ends
    // must differ, as the squared length is the divisor.
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float ex = px - dx * t, ey = py - dy * t;
    return std::sqrt(ex * ex + ey * ey) - th * 0.5f;
}

float Canvas::Polygon(float x, float y, const std::vector<std::pair<float, float>>& pts) {
    // Largest signed distance to the edges' lines (exact inside, a good bound outside).
    float d = -1e9f;
    const size_t n = pts.size();
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        auto [ax, ay] = pts[i];
        auto [bx, by] = pts[(i + 1) % n];
        area += ax * by - bx * ay;
    }
    // The sign of the area gives the winding, so corners may run either way round and the inside
    // still comes out negative.
    const float s = area > 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < n; ++i) {
        auto [ax, ay] = pts[i];
        auto [bx, by] = pts[(i + 1) % n];
        const float ex = bx - ax, ey = by - ay, len = std::sqrt(ex * ex + ey * ey);
        const float dist = s * ((x - ax) * ey - (y - ay) * ex) / len;
        d = std::max(d, dist);
    }
    return d;
}
