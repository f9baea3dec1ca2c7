/*
 * Reads a TrueType file, rasterises a fixed set of code points into one texture and keeps the
 * metrics of each glyph. Load does this in a fixed order: parse, pack, copy the coverage into the
 * texture, record the glyphs, then keep the file bytes. After that the object answers lookups
 * without rasterising again; kerning still reads the kept file data, through a cache. The two
 * stock fonts are loaded on first use and shared.
 */
#include "engine/ui/TextFont.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace {
// Code points baked into every font: ASCII, Latin-1 and Latin Extended-A, plus a few symbols.
struct Range {
    int first, count;
};
constexpr Range kRanges[] = {{32, 95}, {160, 224}, {0x2013, 2}, {0x2018, 2}, {0x201C, 2}, {0x2022, 1}, {0x2026, 1}, {0x20AC, 1}};

// A failed load counts as tried too, so a missing font file is logged once and null is returned
// from then on.
std::shared_ptr<TextFont> LoadCached(const std::string& file, std::shared_ptr<TextFont>& slot, bool& tried) {
    if (!tried) {
        tried = true;
        slot = TextFont::Load(std::string(RALLY_UI_FONT_DIR) + "/" + file);
    }
    return slot;
}
}  // namespace

std::shared_ptr<TextFont> TextFont::Load(const std::string& ttfPath, int bakeSize) {
    std::ifstream in(ttfPath, std::ios::binary);
    if (!in) {
        Log::Error("UI font not found: " + ttfPath);
        return nullptr;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto info = std::make_shared<stbtt_fontinfo>();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (!stbtt_InitFont(info.get(), data, stbtt_GetFontOffsetForIndex(data, 0))) {
        Log::Error("UI font unreadable: " + ttfPath);
        return nullptr;
    }

    // The constructor is private, which rules out make_shared.
    std::shared_ptr<TextFont> font(new TextFont());
    font->name_ = ttfPath.substr(ttfPath.find_last_of('/') + 1);
    font->bakeSize_ = bakeSize;
    font->scale_ = stbtt_ScaleForPixelHeight(info.get(), static_cast<float>(bakeSize));
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(info.get(), &asc, &desc, &gap);
    font->ascent_ = asc * font->scale_;
    font->descent_ = desc * font->scale_;

    std::vector<stbtt_pack_range> ranges;
    std::vector<std::vector<stbtt_packedchar>> chars;
    // The packer gets raw pointers into these arrays and the metrics are read back from them
    // below, so they must keep their size until then.
    for (const Range& r : kRanges) chars.emplace_back(static_cast<size_t>(r.count));
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range pr{};
        pr.font_size = static_cast<float>(bakeSize);
        pr.first_unicode_codepoint_in_range = kRanges[i].first;
        pr.num_chars = kRanges[i].count;
        pr.chardata_for_range = chars[i].data();
        ranges.push_back(pr);
    }
    // Grow the sheet until everything fits.
    int w = 1024, h = 512;
    std::vector<unsigned char> bitmap;
    for (;;) {
        // Each attempt packs all ranges anew on a bitmap of the new height; the 2 passed below is
        // the gap in pixels between glyphs.
        bitmap.assign(static_cast<size_t>(w) * h, 0);
        stbtt_pack_context pc;
        stbtt_PackBegin(&pc, bitmap.data(), w, h, 0, 2, nullptr);
        const int ok = stbtt_PackFontRanges(&pc, data, 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok || h >= 4096) break;
        h *= 2;
    }

    auto tex = std::make_shared<Texture2D>(w, h, true);
    tex->name = font->name_;
    tex->wrapMode = TextureWrapMode::Clamp;
    // A new texture is opaque white: only the coverage goes into alpha. Texture rows run bottom-up.
    std::vector<uint8_t>& px = tex->mutablePixels();
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = &bitmap[static_cast<size_t>(y) * w];
        // A pixel has four bytes, so + 3 lands on alpha. Bitmap row 0 goes to texture row h - 1.
        uint8_t* dst = &px[static_cast<size_t>(h - 1 - y) * w * 4 + 3];
        for (int x = 0; x < w; ++x) dst[static_cast<size_t>(x) * 4] = src[x];
    }
    tex->Apply();
    font->texture_ = tex;

    for (size_t i = 0; i < std::size(kRanges); ++i)
        for (int k = 0; k < kRanges[i].count; ++k) {
            const stbtt_packedchar& c = chars[i][static_cast<size_t>(k)];
            Glyph g;
            g.x0 = c.xoff;
            g.x1 = c.xoff2;
            // The packer measures y downwards from the baseline, so the signs flip and the two
            // ends swap: yoff -40 and yoff2 2 become y1 40 and y0 -2.
            g.y0 = -c.yoff2;
            g.y1 = -c.yoff;
            g.u0 = c.x0 / static_cast<float>(w);
            g.u1 = c.x1 / static_cast<float>(w);
            g.v0 = 1.0f - c.y1 / static_cast<float>(h);
            g.v1 = 1.0f - c.y0 / static_cast<float>(h);
            g.advance = c.xadvance;
            font->glyphs_[static_cast<uint32_t>(kRanges[i].first + k)] = g;
        }
    // Moved only now: data points into bytes, and the packing above still read through it.
    font->ttf_ = std::move(bytes);
    // stbtt_fontinfo points into the bytes: re-init on the kept copy.
    stbtt_InitFont(info.get(), reinterpret_cast<const unsigned char*>(font->ttf_.data()),
                   stbtt_GetFontOffsetForIndex(reinterpret_cast<const unsigned char*>(font->ttf_.data()), 0));
    font->info_ = info;
    return font;
}

std::shared_ptr<TextFont> TextFont::Default() {
    static std::shared_ptr<TextFont> f;
    static bool tried = false;
    return LoadCached("DejaVuSans.ttf", f, tried);
}

std::shared_ptr<TextFont> TextFont::Bold() {
    static std::shared_ptr<TextFont> f;
    static bool tried = false;
    return LoadCached("DejaVuSans-Bold.ttf", f, tried);
}

// The pointer refers to this font's own map, so it must not outlive the font.
const TextFont::Glyph* TextFont::GetGlyph(uint32_t cp) const {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return &it->second;
    it = glyphs_.find('?');
    return it != glyphs_.end() ? &it->second : nullptr;
}

float TextFont::Kerning(uint32_t a, uint32_t b) const {
    if (!info_) return 0;
    auto lookup = [&] {
        auto* info = static_cast<stbtt_fontinfo*>(info_.get());
        // The table holds unscaled font units; scale_ turns them into baked pixels.
        return stbtt_GetCodepointKernAdvance(info, static_cast<int>(a), static_cast<int>(b)) * scale_;
    };
    if (a < 128 && b < 128) {
        // NaN marks a pair not looked up yet, because 0 is a common real answer. The pair A, V
        // (65, 86) sits at 65 * 128 + 86 = 8406.
        if (asciiKerning_.empty()) asciiKerning_.assign(128 * 128, std::numeric_limits<float>::quiet_NaN());
        float& k = asciiKerning_[a * 128 + b];
        if (std::isnan(k)) k = lookup();
        return k;
    }
    // The first code point fills the high half, so a pair and its reverse get separate entries.
    const uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
    auto it = kerning_.find(key);
    if (it == kerning_.end()) it = kerning_.emplace(key, lookup()).first;
    return it->second;
}
