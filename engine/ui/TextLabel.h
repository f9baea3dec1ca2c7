#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/TextFont.h"
#include "engine/ui/Widget.h"

/// Text drawn with a baked TrueType font: size in UI units, colour, alignment inside the
/// widget's rectangle and what to do when the text does not fit (shrink, clamp or resize).
class TextLabel : public Widget {
public:
    enum class Overflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
    enum class Alignment { Automatic, Left, Center, Right };
    enum class Effect { None, Shadow, Outline };

    TextLabel();

    const std::string& text() const { return text_; }
    /// UTF-8; "\n" breaks lines.
    void setText(const std::string& t);
    int fontSize() const { return fontSize_; }
    void setFontSize(int s);
    const std::shared_ptr<TextFont>& font() const { return font_; }
    void setFont(std::shared_ptr<TextFont> f);
    Overflow overflowMethod() const { return overflow_; }
    void setOverflowMethod(Overflow o);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment a);
    /// Wraps at the widget's width (otherwise only explicit line breaks start lines).
    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool m);
    /// Lines at most (0: no limit).
    int maxLineCount() const { return maxLineCount_; }
    void setMaxLineCount(int n);
    int spacingX = 0;
    int spacingY = 0;
    Effect effectStyle = Effect::None;
    Color effectColor = Color::black();
    Vector2 effectDistance{2, 2};

    /// Lines as laid out (after wrapping and clamping).
    const std::vector<std::string>& processedLines();
    /// The text as drawn, lines joined with "\n".
    std::string processedText();
    /// Size of the laid-out text block in UI units.
    Vector2 printedSize();
    /// Font size after shrinking to fit (fontSize without ShrinkContent).
    float finalFontSize();
    /// Width in UI units of a single line of text at a font size.
    float MeasureLine(const std::string& line, float size) const;

    std::shared_ptr<Texture> mainTexture() const override;
    void OnFill(std::vector<WidgetVertex>& verts) override;

private:
    void Layout();
    std::vector<std::string> Wrap(const std::string& text, float size, float maxWidth, bool wrap) const;
    void Invalidate();

    std::string text_;
    int fontSize_ = 16;
    std::shared_ptr<TextFont> font_;
    Overflow overflow_ = Overflow::ShrinkContent;
    Alignment alignment_ = Alignment::Automatic;
    bool multiLine_ = true;
    int maxLineCount_ = 0;
    bool layoutDirty_ = true;
    int layoutWidth_ = -1, layoutHeight_ = -1;
    std::vector<std::string> lines_;
    std::vector<float> lineWidths_;  // of lines_ at finalSize_
    float finalSize_ = 16;
    Vector2 printed_;
};
