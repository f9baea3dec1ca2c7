/*
 * Keeps an image as RGBA bytes, or as an undecoded PNG or JPEG until something reads its pixels.
 * LoadImage reads just the header for the size and stores the file; Decode, called by the pixel
 * accessors, then runs DecodeNow once. Because decoding happens inside const methods, a first read
 * modifies the object and must not run alongside other reads. Rows are stored bottom-up, so
 * top-down sources are flipped while copying.
 */
#include "engine/render/Texture2D.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

Texture2D::Texture2D(int width, int height, bool mipmaps) : Texture(TextureKind::Texture2D), mipmaps_(mipmaps) { Resize(width, height); }

// Sizes below 1 become 1, so 0 x 5 gives a 1 x 5 texture of 20 bytes, all 255.
void Texture2D::Resize(int width, int height) {
    encoded_.clear();
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
    MarkChanged();
}

bool Texture2D::LoadRawTextureData(const uint8_t* rgba, size_t bytes) {
    // pixels() decodes a waiting image first; pixels_ alone would be empty then and its size wrong
    // for this check.
    if (!rgba || bytes != pixels().size()) return false;
    encoded_.clear();
    std::memcpy(pixels_.data(), rgba, bytes);
    MarkChanged();
    return true;
}

bool Texture2D::LoadRawTextureDataTopDown(const uint8_t* rgba, size_t bytes) {
    if (!rgba || bytes != pixels().size()) return false;
    encoded_.clear();
    size_t row = static_cast<size_t>(width_) * 4;
    // With 4 rows, row 0 here comes from source row 3.
    for (int y = 0; y < height_; ++y)
        std::memcpy(&pixels_[static_cast<size_t>(y) * row], rgba + static_cast<size_t>(height_ - 1 - y) * row, row);
    MarkChanged();
    return true;
}

bool Texture2D::LoadImage(const uint8_t* data, size_t bytes) {
    // stb_image takes the length as an int, so larger buffers are refused before the cast.
    if (!data || bytes == 0 || bytes > static_cast<size_t>(INT32_MAX)) return false;
    int w = 0, h = 0, n = 0;
    // Nothing has been modified yet, so a bad header leaves the old image in place.
    if (!stbi_info_from_memory(data, static_cast<int>(bytes), &w, &h, &n) || w <= 0 || h <= 0) return false;
    // The pixels are sized when decoded: no white fill that the image would overwrite.
    width_ = w;
    height_ = h;
    // From here until decoding, pixels_ is empty although width and height are set; code that
    // touches it must call Decode first.
    pixels_.clear();
    // The file is copied, so the caller may free data afterwards.
    encoded_.assign(data, data + bytes);
    MarkChanged();
    return true;
}

void Texture2D::DecodeNow() const {
    std::vector<uint8_t> file;
    // Emptying encoded_ first means a broken image is tried and logged once, not on every read.
    file.swap(encoded_);
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA output whatever the file holds; n receives the file's own channel
    // count.
    stbi_uc* img = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &n, 4);
    // Filled before the check so that a failed decode still leaves a buffer of the promised size.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 255);
    if (!img || w != width_ || h != height_) {
        if (img) stbi_image_free(img);
        Log::Error("texture '" + name + "': image data unreadable; it stays white");
        return;
    }
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels_[static_cast<size_t>(y) * row], img + static_cast<size_t>(h - 1 - y) * row, row);
    stbi_image_free(img);
}

// Writes outside the image are ignored. The version isn't bumped here, so call Apply after a run
// of edits.
void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Decode();
    uint8_t* p = &pixels_[static_cast<size_t>((y * width_ + x) * 4)];
    // Adding 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
    p[0] = static_cast<uint8_t>(Math::Clamp01(c.r) * 255.0f + 0.5f);
    p[1] = static_cast<uint8_t>(Math::Clamp01(c.g) * 255.0f + 0.5f);
    p[2] = static_cast<uint8_t>(Math::Clamp01(c.b) * 255.0f + 0.5f);
    p[3] = static_cast<uint8_t>(Math::Clamp01(c.a) * 255.0f + 0.5f);
}

// Unlike SetPixel, coordinates outside the image read the nearest edge pixel.
Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    Decode();
    const uint8_t* p = &pixels_[static_cast<size_t>((y * width_ + x) * 4)];
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture2D::Fill(Color c) {
    encoded_.clear();
    SetPixel(0, 0, c);
    for (size_t i = 4; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], pixels_.data(), 4);
    MarkChanged();
}

// Every caller shares this one object, so editing it would change it for all of them.
std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
    static std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1, false);
        t->name = "white";
        return t;
    }();
    return white;
}
