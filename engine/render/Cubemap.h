#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Texture.h"

/// Six square RGBA8 faces (+x, -x, +y, -y, +z, -z) sampled by direction: reflections of car paint and glass.
class Cubemap final : public Texture {
public:
    explicit Cubemap(int size);
    int size() const { return width_; }
    /// RGBA bytes of one face (0..5), size*size*4.
    std::vector<uint8_t>& face(int i) { return faces_[static_cast<size_t>(i)]; }
    const std::vector<uint8_t>& face(int i) const { return faces_[static_cast<size_t>(i)]; }

    /// Fills every texel with colourFn(direction) (direction normalised).
    template <class F>
    void FillByDirection(F colourFn);
    /// An environment with a sky gradient above the horizon and the ground colour below.
    static std::shared_ptr<Cubemap> CreateGradient(int size, Color top, Color horizon, Color ground);

private:
    static Vector3 TexelDirection(int face, float u, float v);
    std::array<std::vector<uint8_t>, 6> faces_;
};

using CubemapPtr = std::shared_ptr<Cubemap>;

template <class F>
void Cubemap::FillByDirection(F colourFn) {
    int n = width_;
    for (int f = 0; f < 6; ++f)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                Vector3 d = TexelDirection(f, (x + 0.5f) / n * 2 - 1, (y + 0.5f) / n * 2 - 1);
                Color c = colourFn(d.normalized());
                uint8_t* p = &faces_[static_cast<size_t>(f)][static_cast<size_t>((y * n + x) * 4)];
                p[0] = static_cast<uint8_t>(Math::Clamp01(c.r) * 255.0f + 0.5f);
                p[1] = static_cast<uint8_t>(Math::Clamp01(c.g) * 255.0f + 0.5f);
                p[2] = static_cast<uint8_t>(Math::Clamp01(c.b) * 255.0f + 0.5f);
                p[3] = static_cast<uint8_t>(Math::Clamp01(c.a) * 255.0f + 0.5f);
            }
    MarkChanged();
}
