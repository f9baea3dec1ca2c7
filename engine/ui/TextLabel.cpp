/*
 * Lays out UTF-8 text into lines and emits one quad per visible glyph. The setters mark the layout
 * as stale; Layout does the work later, when a result is asked for or the mesh is filled, and also
 * when the widget's size has changed. It wraps the text, fits it to the overflow mode and stores
 * the lines, their widths, the block size and the font size used, which OnFill then draws from.
 * Widths come from MeasureLine, so OnFill has to advance by the same rules or aligned text drifts.
 */
#include "engine/ui/TextLabel.h"

#include <cmath>

#include "engine/render/Texture2D.h"

namespace {
// Decodes one UTF-8 code point at i (advancing i); malformed bytes read as '?'.
uint32_t NextCodepoint(const std::string& s, size_t& i) {
    // i must be inside the string. A broken sequence stops before the offending byte, which is
    // then decoded afresh as a new character.
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The top bits of the lead byte tell how many bytes follow. C3 A9 has one, so the lead keeps 3
    // and the result is 3 * 64 + 41 = 233.
    int extra = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) return '?';
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

}  // namespace

TextLabel::TextLabel() : font_(TextFont::Default()) {}

void TextLabel::Invalidate() {
    layoutDirty_ = true;
    SetChanged();
}

void TextLabel::setText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    Invalidate();
}
void TextLabel::setFontSize(int s) {
    s = s < 1 ? 1 : s;
    if (s == fontSize_) return;
    fontSize_ = s;
    Invalidate();
}
void TextLabel::setFont(std::shared_ptr<TextFont> f) {
    font_ = std::move(f);
    Invalidate();
}
void TextLabel::setOverflowMethod(Overflow o) {
    overflow_ = o;
    Invalidate();
}
void TextLabel::setAlignment(Alignment a) {
    alignment_ = a;
    Invalidate();
}
void TextLabel::setMultiLine(bool m) {
    multiLine_ = m;
    Invalidate();
}
void TextLabel::setMaxLineCount(int n) {
    // 0 stands for no limit, so negative counts end up there too.
    maxLineCount_ = n < 0 ? 0 : n;
    Invalidate();
}

std::shared_ptr<Texture> TextLabel::mainTexture() const { return font_ ? font_->texture() : nullptr; }

// Returns the width in UI units at the given size, without the spacing after the last glyph. Code
// points with no glyph take no room and no part in kerning.
float TextLabel::MeasureLine(const std::string& line, float size) const {
    if (!font_) return 0;
    // Glyph metrics are in baked pixels: with a bake size of 56, a label of size 28 halves them.
    const float k = size / static_cast<float>(font_->bakeSize());
    float x = 0;
    uint32_t prev = 0;
    for (size_t i = 0; i < line.size();) {
        uint32_t cp = NextCodepoint(line, i);
        const TextFont::Glyph* g = font_->GetGlyph(cp);
        if (!g) continue;
        if (prev) x += font_->Kerning(prev, cp) * k;
        x += g->advance * k + static_cast<float>(spacingX);
        prev = cp;
    }
    return x > 0 ? x - static_cast<float>(spacingX) : 0;
}

std::vector<std::string> TextLabel::Wrap(const std::string& text, float size, float maxWidth, bool wrap) const {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // A paragraph that fits is kept as it is, spaces included, and an empty one still gives an
        // empty line.
        if (!wrap || MeasureLine(para, size) <= maxWidth) {
            out.push_back(para);
        } else {
            // Greedy word wrap; a word longer than the line is broken between characters.
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t sp = para.find(' ', i);
                std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                i = sp == std::string::npos ? para.size() : sp + 1;
                std::string candidate = line.empty() ? word : line + " " + word;
                if (MeasureLine(candidate, size) <= maxWidth) {
                    line = candidate;
                    continue;
                }
                if (!line.empty()) out.push_back(line);
                line.clear();
                // If two characters fit, abcdef goes out as ab and cd, and ef stays open so that
                // the next word can join it.
                while (!word.empty() && MeasureLine(word, size) > maxWidth) {
                    size_t cut = 0, j = 0;
                    while (j < word.size()) {
                        size_t n = j;
                        // Stepping by code point keeps the cut from landing inside a UTF-8
                        // sequence.
                        NextCodepoint(word, n);
                        if (MeasureLine(word.substr(0, n), size) > maxWidth) break;
                        cut = j = n;
                    }
                    if (cut == 0) {  // not even one character fits
                        // Taking one character anyway makes the word shorter each round, so the
                        // loop ends.
                        NextCodepoint(word, cut);
                    }
                    out.push_back(word.substr(0, cut));
                    word = word.substr(cut);
                }
                line = word;
            }
            out.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

void TextLabel::Layout() {
    if (!layoutDirty_ && layoutWidth_ == width() && layoutHeight_ == height()) return;
    const float w = static_cast<float>(width());
    const float h = static_cast<float>(height());
    // A freely resizing label takes its width from the text, so there is no width to wrap at.
    const bool wrap = multiLine_ && overflow_ != Overflow::ResizeFreely;
    auto lineHeight = [this](float size) { return size + static_cast<float>(spacingY); };
    auto limitLines = [this](std::vector<std::string>& lines) {
        if (maxLineCount_ > 0 && static_cast<int>(lines.size()) > maxLineCount_) lines.resize(static_cast<size_t>(maxLineCount_));
    };
    auto blockSize = [&](const std::vector<std::string>& lines, float size) {
        float bw = 0;
        for (const auto& l : lines) bw = std::max(bw, MeasureLine(l, size));
        // Spacing falls between lines only: three lines at size 20 with spacingY 4 take 3 * 24 - 4
        // = 68.
        float bh = lines.empty() ? 0 : lines.size() * lineHeight(size) - static_cast<float>(spacingY);
        return Vector2{bw, bh};
    };

    float size = static_cast<float>(fontSize_);
    std::vector<std::string> lines;
    if (overflow_ == Overflow::ShrinkContent) {
        // Step the size down until the block fits both ways.
        for (;;) {
            // Wrapped anew at each size, since smaller text can put more words on a line.
            lines = Wrap(text_, size, w, wrap);
            // Newlines in a single-line label become spaces here.
            if (!multiLine_ && lines.size() > 1) {
                std::string joined;
                for (auto& l : lines) joined += (joined.empty() ? "" : " ") + l;
                lines = {joined};
            }
            limitLines(lines);
            Vector2 b = blockSize(lines, size);
            // Half a unit of slack absorbs rounding; size 1 ends the loop even when the text still
            // does not fit.
            if ((b.x <= w + 0.5f && b.y <= h + 0.5f) || size <= 1.0f) break;
            size -= 1.0f;
        }
    } else if (overflow_ == Overflow::ClampContent) {
        lines = Wrap(text_, size, w, wrap);
        limitLines(lines);
        // Drop lines that do not fit the height; cut a too-wide single line.
        size_t fit = 0;
        while (fit < lines.size() && (fit + 1) * lineHeight(size) - static_cast<float>(spacingY) <= h + 0.5f) ++fit;
        // At size 20, spacingY 4 and height 50 the lines end at 20, 44 and 68, so two stay. A
        // height well below one line leaves none.
        lines.resize(fit);
        for (auto& l : lines)
            while (!l.empty() && MeasureLine(l, size) > w + 0.5f) {
                // Walks back over continuation bytes so that erase removes a whole character from
                // the end.
                size_t j = l.size() - 1;
                while (j > 0 && (static_cast<unsigned char>(l[j]) & 0xC0) == 0x80) --j;
                l.erase(j);
            }
    } else {
        lines = Wrap(text_, size, w, wrap);
        limitLines(lines);
    }
    finalSize_ = size;
    lines_ = std::move(lines);
    lineWidths_.clear();
    for (const auto& l : lines_) lineWidths_.push_back(MeasureLine(l, size));
    printed_ = blockSize(lines_, size);
    layoutDirty_ = false;
    if (overflow_ == Overflow::ResizeFreely)
        SetDimensions(static_cast<int>(std::ceil(printed_.x)), static_cast<int>(std::ceil(printed_.y)));
    else if (overflow_ == Overflow::ResizeHeight)
        SetDimensions(width(), static_cast<int>(std::ceil(printed_.y)));
    // Recorded after the label's own resize, so the new size does not count as a change on the
    // next call.
    layoutWidth_ = width();
    layoutHeight_ = height();
}

const std::vector<std::string>& TextLabel::processedLines() {
    Layout();
    return lines_;
}

std::string TextLabel::processedText() {
    Layout();
    std::string s;
    for (size_t i = 0; i < lines_.size(); ++i) s += (i ? "\n" : "") + lines_[i];
    return s;
}

Vector2 TextLabel::printedSize() {
    Layout();
    return printed_;
}

float TextLabel::finalFontSize() {
    Layout();
    return finalSize_;
}

void TextLabel::OnFill(std::vector<WidgetVertex>& verts) {
    Layout();
    if (!font_ || lines_.empty()) return;
    const Vector4 d = drawingDimensions();
    const Vector2 po = pivotOffset();
    const float size = finalSize_;
    const float k = size / static_cast<float>(font_->bakeSize());
    const float lineH = size + static_cast<float>(spacingY);
    Alignment align = alignment_;
    if (align == Alignment::Automatic) align = po.x < 0.25f ? Alignment::Left : po.x > 0.75f ? Alignment::Right : Alignment::Center;
    // The block sits at the top, middle or bottom of the rectangle as the pivot does.
    const float blockTop = d.w - (d.w - d.y - printed_.y) * (1.0f - po.y);
    // Baseline placed so that ascent and descent share the line box like the font designs it.
    const float fontBox = (font_->ascent() - font_->descent()) * k;
    // lineH less spacingY is the bare font size; half of what the font box leaves of it goes above
    // the ascent.
    const float baselineFromTop = font_->ascent() * k + (lineH - static_cast<float>(spacingY) - fontBox) * 0.5f;

    auto emit = [&](Vector2 offset, Color col) {
        for (size_t li = 0; li < lines_.size(); ++li) {
            const std::string& line = lines_[li];
            const float lw = lineWidths_[li];
            float x = align == Alignment::Left ? d.x : align == Alignment::Right ? d.z - lw : (d.x + d.z - lw) * 0.5f;
            // Rounding comes before the offset: the text starts on a whole unit and the effect
            // copies keep their exact distance from it.
            x = std::round(x) + offset.x;
            const float baseline = std::round(blockTop - li * lineH - baselineFromTop) + offset.y;
            uint32_t prev = 0;
            for (size_t i = 0; i < line.size();) {
                uint32_t cp = NextCodepoint(line, i);
                const TextFont::Glyph* g = font_->GetGlyph(cp);
                if (!g) continue;
                // Kerning and spacing must match MeasureLine, which gave the line width used for x
                // above.
                if (prev) x += font_->Kerning(prev, cp) * k;
                prev = cp;
                // A space has an empty box: no quad, but the advance below still applies.
                if (g->x1 > g->x0) {
                    const float x0 = x + g->x0 * k, x1 = x + g->x1 * k;
                    const float y0 = baseline + g->y0 * k, y1 = baseline + g->y1 * k;
                    verts.push_back({{x0, y0}, {g->u0, g->v0}, col});
                    verts.push_back({{x0, y1}, {g->u0, g->v1}, col});
                    verts.push_back({{x1, y1}, {g->u1, g->v1}, col});
                    verts.push_back({{x1, y0}, {g->u1, g->v0}, col});
                }
                x += g->advance * k + static_cast<float>(spacingX);
            }
        }
    };
    Color main = drawColor();
    if (effectStyle != Effect::None) {
        Color ec = effectColor;
        // Scaled by the label's own alpha, so the effect fades along with the text.
        ec.a *= main.a;
        const Vector2 dd = effectDistance;
        // Copies are emitted before the text so that it is drawn over them. y runs up, so the
        // minus makes a positive distance shift the copy down. An outline adds the other three
        // diagonals, which makes five times the quads of plain text.
        emit({dd.x, -dd.y}, ec);
        if (effectStyle == Effect::Outline) {
            emit({-dd.x, dd.y}, ec);
            emit({dd.x, dd.y}, ec);
            emit({-dd.x, -dd.y}, ec);
        }
    }
    emit({}, main);
}
