#include "engine/render/Texture2D.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

Texture2D::Texture2D(int width, int height, bool mipmaps) : Texture(TextureKind::Texture2D), mipmaps_(mipmaps) { Resize(width, height); }

void Texture2D::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
    MarkChanged();
}

bool Texture2D::LoadRawTextureData(const uint8_t* rgba, size_t bytes) {
    if (!rgba || bytes != pixels_.size()) return false;
    std::memcpy(pixels_.data(), rgba, bytes);
    MarkChanged();
    return true;
}

bool Texture2D::LoadRawTextureDataTopDown(const uint8_t* rgba, size_t bytes) {
    if (!rgba || bytes != pixels_.size()) return false;
    size_t row = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::memcpy(&pixels_[static_cast<size_t>(y) * row], rgba + static_cast<size_t>(height_ - 1 - y) * row, row);
    MarkChanged();
    return true;
}

bool Texture2D::LoadImage(const uint8_t* data, size_t bytes) {
    if (!data || bytes == 0 || bytes > static_cast<size_t>(INT32_MAX)) return false;
    int w = 0, h = 0, n = 0;
    stbi_uc* img = stbi_load_from_memory(data, static_cast<int>(bytes), &w, &h, &n, 4);
    if (!img) return false;
    if (w <= 0 || h <= 0) {
        stbi_image_free(img);
        return false;
    }
    Resize(w, h);
    LoadRawTextureDataTopDown(img, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(img);
    return true;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[static_cast<size_t>((y * width_ + x) * 4)];
    p[0] = static_cast<uint8_t>(Math::Clamp01(c.r) * 255.0f + 0.5f);
    p[1] = static_cast<uint8_t>(Math::Clamp01(c.g) * 255.0f + 0.5f);
    p[2] = static_cast<uint8_t>(Math::Clamp01(c.b) * 255.0f + 0.5f);
    p[3] = static_cast<uint8_t>(Math::Clamp01(c.a) * 255.0f + 0.5f);
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[static_cast<size_t>((y * width_ + x) * 4)];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::Fill(Color c) {
    SetPixel(0, 0, c);
    for (size_t i = 4; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], pixels_.data(), 4);
    MarkChanged();
}

std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
    static std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1, false);
        t->name = "white";
        return t;
    }();
    return white;
}
