#pragma once
// A UI label: UTF-8 text in one font and size, wrapped inside its rectangle and aligned in one of
// nine positions; bestFit shrinks the size (between min and max) until the text fits. Latin text
// uses DejaVu Sans (Bold with fontStyle Bold or a "Bold" font name); glyphs it lacks (Chinese)
// use WQY MicroHei. The rendered texture is kept until the text, font, size or width changes;
// the colour tints it without a new render.
#include "engine/render/Graphic.h"

#include <memory>
#include <string>

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    static void Reflect(TypeInfo& t);
    Text();
    ~Text() override;

    std::string text;
    std::string font = "DejaVuSans";
    FontStyle fontStyle = FontStyle::Normal;
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    float lineSpacing = 1;

    // The size the last layout used (bestFit may shrink it below fontSize).
    int UsedFontSize();
    // Size of the laid-out text in canvas units.
    Vec2 PreferredSize();
    int LineCount();
    // Where a caret before character `index` of the first line stands, in node space: the foot of
    // the caret and its height (input fields draw it there).
    bool CaretPosition(int index, Vec2& bottom, float& height);

    void Render(RenderFrame& frame) override;

private:
    struct Cache;
    void Layout(float scale);
    std::unique_ptr<Cache> cache_;
};
