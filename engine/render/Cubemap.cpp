#include "engine/render/Cubemap.h"

#include <algorithm>

Cubemap::Cubemap(int size) : Texture(TextureKind::Cubemap) {
    width_ = height_ = std::max(1, size);
    for (auto& f : faces_) f.assign(static_cast<size_t>(width_) * static_cast<size_t>(width_) * 4, 255);
}

// GL's cube face selection (face order +x, -x, +y, -y, +z, -z): u, v in -1..1 are the face's
// sc, tc coordinates, v growing with the row index as rows are uploaded.
Vector3 Cubemap::TexelDirection(int face, float u, float v) {
    float t = v;
    switch (face) {
        case 0: return {1, -t, -u};
        case 1: return {-1, -t, u};
        case 2: return {u, 1, t};
        case 3: return {u, -1, -t};
        case 4: return {u, -t, 1};
        default: return {-u, -t, -1};
    }
}

std::shared_ptr<Cubemap> Cubemap::CreateGradient(int size, Color top, Color horizon, Color ground) {
    auto c = std::make_shared<Cubemap>(size);
    c->name = "gradient";
    c->FillByDirection([&](Vector3 d) {
        if (d.y >= 0) return Color::Lerp(horizon, top, Math::Pow(d.y, 0.6f));
        return Color::Lerp(horizon, ground, Math::Pow(-d.y, 0.4f));
    });
    return c;
}
