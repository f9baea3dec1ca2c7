#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Texture2D;

/// A TrueType font rasterised once (stb_truetype) at `bakeSize` pixels into a glyph texture
/// (white, coverage in alpha). Labels scale the glyphs to their font size.
class TextFont {
public:
    /// Glyph metrics in baked pixels, y up from the baseline; texture coordinates with v up.
    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };

    /// Loads and bakes a font file; null (and an error line) when it cannot be read or parsed.
    static std::shared_ptr<TextFont> Load(const std::string& ttfPath, int bakeSize = 56);
    /// DejaVu Sans (regular), loaded on first use; null when the font package is missing.
    static std::shared_ptr<TextFont> Default();
    /// DejaVu Sans Bold.
    static std::shared_ptr<TextFont> Bold();

    /// The glyph of a code point; the replacement glyph ('?') for one not baked; null without glyphs.
    const Glyph* GetGlyph(uint32_t codepoint) const;
    /// Extra advance between two code points, baked pixels.
    float Kerning(uint32_t a, uint32_t b) const;
    int bakeSize() const { return bakeSize_; }
    /// Baked pixels above and below (negative) the baseline.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const std::string& name() const { return name_; }

private:
    TextFont() = default;
    std::string name_;
    int bakeSize_ = 0;
    float ascent_ = 0, descent_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::shared_ptr<Texture2D> texture_;
    std::string ttf_;  // file bytes, kept for kerning lookups
    std::shared_ptr<void> info_;
    float scale_ = 1;
    // Kerning looked up once per pair: labels that change every frame (timers) re-measure their
    // text each time, and the font file's kerning table is slow to search.
    mutable std::vector<float> asciiKerning_;  // 128 x 128, NaN until looked up
    mutable std::unordered_map<uint64_t, float> kerning_;
};
