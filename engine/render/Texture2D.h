#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture.h"

/// An RGBA8 image kept on the CPU (row 0 at the bottom, as GL reads it) and uploaded on use.
class Texture2D final : public Texture {
public:
    /// A width x height texture filled with opaque white.
    Texture2D(int width, int height, bool mipmaps = true);

    bool mipmaps() const { return mipmaps_; }
    /// RGBA bytes, 4 per pixel, rows bottom-up.
    const std::vector<uint8_t>& pixels() const {
        Decode();
        return pixels_;
    }
    std::vector<uint8_t>& mutablePixels() {
        Decode();
        return pixels_;
    }

    /// Copies width*height*4 RGBA bytes (rows bottom-up); false (unchanged) on a size mismatch.
    bool LoadRawTextureData(const uint8_t* rgba, size_t bytes);
    /// Same for rows given top-down (as image files and web downloads store them).
    bool LoadRawTextureDataTopDown(const uint8_t* rgba, size_t bytes);
    /// Takes a PNG or JPEG file image in memory and resizes to it; false on a bad image header.
    /// The pixels are decoded when first read (a run that draws nothing never decodes them).
    bool LoadImage(const uint8_t* data, size_t bytes);
    /// Resizes (contents become white).
    void Resize(int width, int height);
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    /// Fills every pixel with c.
    void Fill(Color c);
    /// Marks the pixels for upload (call after editing them).
    void Apply() { MarkChanged(); }

    /// A shared 1x1 white texture (the default of textured shaders).
    static std::shared_ptr<Texture2D> whiteTexture();

private:
    // Decodes the file image held by LoadImage, if any, into the pixels.
    void Decode() const {
        if (!encoded_.empty()) DecodeNow();
    }
    void DecodeNow() const;

    mutable std::vector<uint8_t> pixels_;
    mutable std::vector<uint8_t> encoded_;  // a file image not decoded yet
    bool mipmaps_ = true;
};

using Texture2DPtr = std::shared_ptr<Texture2D>;
