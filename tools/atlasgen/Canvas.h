#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// An RGBA8 drawing surface (row 0 at the top, as PNG stores it) with anti-aliased shapes drawn
/// from signed distance functions: negative inside, in pixels.
class Canvas {
public:
    struct RGBA {
        float r = 1, g = 1, b = 1, a = 1;
    };
    using Sdf = std::function<float(float x, float y)>;

    Canvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    /// Blends `color` over the cells of the rectangle (x, y, w, h) where sdf(local x, local y) < 0,
    /// with a one-pixel soft edge. Local coordinates have their origin at the rectangle's centre.
    void Fill(int x, int y, int w, int h, RGBA color, const Sdf& sdf);
    /// Same with a vertical gradient from top to bottom colour.
    void FillGradient(int x, int y, int w, int h, RGBA top, RGBA bottom, const Sdf& sdf);
    /// Writes the PNG; false on an I/O error.
    bool WritePng(const std::string& path) const;

    // Distance functions (centre-relative coordinates).
    static float RoundedBox(float x, float y, float halfW, float halfH, float radius);
    static float Circle(float x, float y, float r);
    static float Segment(float x, float y, float ax, float ay, float bx, float by, float thickness);
    /// Convex polygon given by its corners in order.
    static float Polygon(float x, float y, const std::vector<std::pair<float, float>>& pts);

private:
    int width_, height_;
    std::vector<uint8_t> px_;
};
