/*
 * Lays out a string in pixels, paints it into one white texture and draws that as a single tinted
 * quad. Layout wraps the text through Lay, picks a size for best fit and truncates; its result
 * stays in the Cache until an input changes. Render, the size queries and CaretPosition call
 * Layout first, so they work from the same lines. Layout marks the texture stale, and Render
 * remakes it when next needed. Pixel sizes are divided by TextScale to get back to node units.
 */
#include "engine/render/Text.h"

#include "engine/render/Canvas.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderEnums.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteTextures.h"
#include "engine/render/Utf8.h"
#include "engine/resources/FieldCodecs.h"
#include "engine/resources/Reflection.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Ideographs and kana break anywhere; other text breaks at spaces.
bool BreaksAnywhere(char32_t cp) { return cp >= 0x2E80 && cp <= 0xFFEF; }

// Neighbouring characters of one line that share a font, measured and drawn in one call. x is the
// offset from the line's left edge in pixels.
struct Run {
    TTF_Font* font = nullptr;
    std::string utf8;
    int x = 0, width = 0;
};
struct Line {
    std::vector<Run> runs;
    int width = 0;
};
// A finished layout in pixels. width is that of the widest line, and lineSkip is the step from one
// line's top to the next.
struct Laid {
    std::vector<Line> lines;
    int width = 0, height = 0, lineSkip = 0;
};

// The two fonts to choose from at one pixel size. Either may be null, and `size` then feeds the
// estimates that stand in for real metrics.
struct Fonts {
    TTF_Font* main = nullptr;
    TTF_Font* fallback = nullptr;
    int size = 0;
    TTF_Font* For(char32_t cp) const {
        // The first call takes 32 bits and the second 16: cast down, 0x1F600 would be looked up as
        // 0xF600, a different character.
        if (main && (cp > 0xFFFF ? TTF_GlyphIsProvided32(main, cp) : TTF_GlyphIsProvided(main, static_cast<Uint16>(cp))))
            return main;
        if (fallback && TTF_GlyphIsProvided32(fallback, cp)) return fallback;
        // When neither font has the character the main one still takes it. The result is null only
        // if there are no fonts at all.
        return main ? main : fallback;
    }
    int Width(TTF_Font* f, const std::string& s) const {
        // Without a font the width is estimated from the character count: 5 characters at size 20
        // give 55 pixels.
        if (!f) return static_cast<int>(std::lround(size * 0.55 * DecodeUtf8(s).size()));
        int w = 0, h = 0;
        TTF_SizeUTF8(f, s.c_str(), &w, &h);
        return w;
    }
};

// Greedy word wrap at `maxWidth` pixels (negative: no wrapping).
Laid Lay(const std::u32string& text, const Fonts& fonts, int maxWidth, float lineSpacing) {
    Laid out;
    TTF_Font* f0 = fonts.main ? fonts.main : fonts.fallback;
    int skip = f0 ? TTF_FontLineSkip(f0) : static_cast<int>(std::lround(fonts.size * 1.2));
    int height = f0 ? TTF_FontHeight(f0) : skip;
    // lineSpacing stretches the step between lines but not the height of a line itself.
    out.lineSkip = static_cast<int>(std::lround(skip * lineSpacing));

    // The unit that wrapping keeps whole: a word, one space, one newline, or one character that
    // may break anywhere.
    struct Token {
        std::u32string chars;
        bool space = false, newline = false;
    };
    std::vector<Token> tokens;
    for (char32_t cp : text) {
        // Dropped so that a "\r\n" pair makes one line break and no stray glyph.
        if (cp == '\r') continue;
        if (cp == '\n') { tokens.push_back({{}, false, true}); continue; }
        bool space = cp == ' ' || cp == '\t';
        // A character joins the last token only inside a word, so "ab cd" makes three tokens. The
        // newline test must come before chars.back(), because a newline token has no characters.
        if (space || BreaksAnywhere(cp) || tokens.empty() || tokens.back().space || tokens.back().newline ||
            BreaksAnywhere(tokens.back().chars.back()))
            tokens.push_back({{cp == '\t' ? U' ' : cp}, space, false});
        else
            tokens.back().chars.push_back(cp);
    }

    std::vector<std::u32string> lines(1);
    int lineWidth = 0;
    for (const Token& t : tokens) {
        if (t.newline) {
            lines.emplace_back();
            lineWidth = 0;
            continue;
        }
        std::string utf8;
        for (char32_t c : t.chars) AppendUtf8(utf8, c);
        // The first character's font measures the whole token, which is enough to choose the
        // breaks; the final widths are measured run by run below.
        int w = fonts.Width(fonts.For(t.chars[0]), utf8);
        // With wrapping on, spaces straight after a newline are dropped, while those that open the
        // first line stay.
        if (t.space && lines.back().empty() && lines.size() > 1 && maxWidth >= 0 && lineWidth == 0) continue;
        // At maxWidth 100, with words of 40 and spaces of 10, two words and a space reach 90 and a
        // third word starts a new line. A word wider than the limit is not split. Spaces left at
        // the end of the closed line are removed so that they do not shift centred or
        // right-aligned text.
        if (!t.space && maxWidth >= 0 && !lines.back().empty() && lineWidth + w > maxWidth) {
            while (!lines.back().empty() && lines.back().back() == U' ') lines.back().pop_back();
            lines.emplace_back();
            lineWidth = 0;
        }
        lines.back() += t.chars;
        lineWidth += w;
    }

    for (const std::u32string& chars : lines) {
        Line line;
        for (char32_t c : chars) {
            TTF_Font* f = fonts.For(c);
            // A change of font starts a new run, since each run is measured and drawn with a
            // single font.
            if (line.runs.empty() || line.runs.back().font != f) line.runs.push_back({f, {}, 0, 0});
            AppendUtf8(line.runs.back().utf8, c);
        }
        int x = 0;
        for (Run& r : line.runs) {
            r.x = x;
            r.width = fonts.Width(r.font, r.utf8);
            x += r.width;
        }
        line.width = x;
        out.width = std::max(out.width, x);
        out.lines.push_back(std::move(line));
    }
    // The last line counts with its full height instead of a step: three lines with a skip of 24
    // and a height of 22 take 70.
    out.height = out.lines.empty() ? 0 : out.lineSkip * static_cast<int>(out.lines.size() - 1) + height;
    return out;
}
}  // namespace

// Holds the last layout with the inputs that produced it, and the texture painted from it with the
// backend and font generation it belongs to. The two parts expire separately, so a lost backend
// costs a repaint but no new layout.
struct Text::Cache {
    // What the layout was made from.
    std::string text, font;
    FontStyle style{};
    int fontSize = 0, minSize = 0, maxSize = 0;
    bool bestFit = false;
    float lineSpacing = 0;
    HorizontalWrapMode hwrap{};
    VerticalWrapMode vwrap{};
    TextAnchor alignment{};
    Vec2 rectSize;
    float scale = 0;
    bool valid = false;
    // The layout (pixels at `scale`).
    Laid laid;
    int usedSize = 0;
    // The texture.
    TextureId texture = 0;
    RenderBackend* backend = nullptr;
    unsigned generation = 0;
    bool textureValid = false;

    void DropTexture() {
        // The id is destroyed only while the font generation and current backend are still those
        // it was made under; otherwise it is just forgotten.
        if (texture && backend && generation == FontLibrary::Generation() && backend == SpriteTextures::CurrentBackend())
            backend->DestroyTexture(texture);
        texture = 0;
        textureValid = false;
    }
    ~Cache() { DropTexture(); }
};

Text::Text() : cache_(std::make_unique<Cache>()) { raycastTarget = true; }
Text::~Text() = default;

void Text::Reflect(TypeInfo& t) {
    Graphic::Reflect(t);
    t.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontStyle", &Text::fontStyle)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("bestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize)
        .Field("lineSpacing", &Text::lineSpacing);
}

namespace {
// Pixels per node unit, taken from the nearest root canvas at or above the node; 1 when there is
// none.
float TextScale(const Node* n) {
    for (const Node* a = n; a; a = a->Parent())
        if (auto* c = a->GetComponent<Canvas>(); c && c->IsRootCanvas()) return c->ScaleFactor() * Screen::PixelScale();
    return 1;
}
}  // namespace

// Rebuilds the cached layout if an input differs from the last call. A new text property that
// affects layout must be both compared and stored here, or changing it will have no effect on
// screen.
void Text::Layout(float scale) {
    Cache& c = *cache_;
    auto* rt = rectTransform();
    Vec2 rectSize = rt ? rt->rect().size() : Vec2{0, 0};
    if (c.valid && c.text == text && c.font == font && c.style == fontStyle && c.fontSize == fontSize &&
        c.minSize == resizeTextMinSize && c.maxSize == resizeTextMaxSize && c.bestFit == resizeTextForBestFit &&
        c.lineSpacing == lineSpacing && c.hwrap == horizontalOverflow && c.vwrap == verticalOverflow &&
        c.alignment == alignment && c.rectSize == rectSize && c.scale == scale)
        return;
    c.text = text, c.font = font, c.style = fontStyle, c.fontSize = fontSize, c.minSize = resizeTextMinSize;
    c.maxSize = resizeTextMaxSize, c.bestFit = resizeTextForBestFit, c.lineSpacing = lineSpacing;
    c.hwrap = horizontalOverflow, c.vwrap = verticalOverflow, c.alignment = alignment, c.rectSize = rectSize;
    c.scale = scale;
    c.valid = true;
    // Only marks the texture; DropTexture still needs its id, backend and generation to free it.
    c.textureValid = false;

    std::u32string chars = DecodeUtf8(text);
    // Rounded down so that a line never counts on a part of a pixel. -1 turns wrapping off in Lay.
    int maxWidth = horizontalOverflow == HorizontalWrapMode::Wrap ? static_cast<int>(std::floor(rectSize.x * scale)) : -1;
    auto layAt = [&](int size) {
        Fonts f;
        // Fonts are opened at the final pixel size, so size 14 at scale 1.5 is laid out at 21 and
        // not stretched.
        f.size = std::max(1, static_cast<int>(std::lround(size * scale)));
        f.main = FontLibrary::Get(font, fontStyle == FontStyle::Bold, f.size);
        f.fallback = FontLibrary::Fallback(f.size);
        return Lay(chars, f, maxWidth, lineSpacing);
    };
    if (resizeTextForBestFit) {
        // The largest size whose text fits the rectangle.
        int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
        auto fits = [&](const Laid& l) {
            return l.height <= rectSize.y * scale + 0.5f && l.width <= rectSize.x * scale + 0.5f;
        };
        // Starts from the smallest size, which remains the answer when nothing fits. The loop then
        // halves the range: from 10 to 40 it tries 25, and goes on with 26..40 if that fits or
        // 10..24 if not. The half pixel in `fits` absorbs rounding.
        c.usedSize = lo;
        c.laid = layAt(lo);
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            Laid l = layAt(mid);
            if (fits(l)) {
                c.usedSize = mid;
                c.laid = std::move(l);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    } else {
        c.usedSize = std::max(1, fontSize);
        c.laid = layAt(c.usedSize);
    }
    if (verticalOverflow == VerticalWrapMode::Truncate && c.laid.lines.size() > 1) {
        // Keep the lines that fit the rectangle (always the first).
        TTF_Font* f0 = c.laid.lines[0].runs.empty() ? nullptr : c.laid.lines[0].runs[0].font;
        // An empty first line has no run to ask for a font, so the line step stands in for its
        // height.
        int lineHeight = f0 ? TTF_FontHeight(f0) : c.laid.lineSkip;
        size_t keep = 1;
        // With 50 pixels of height, a skip of 20 and lines of 18, two lines need 38 and stay,
        // while a third would need 58 and goes.
        while (keep < c.laid.lines.size() && c.laid.lineSkip * static_cast<int>(keep) + lineHeight <= rectSize.y * scale + 0.5f)
            ++keep;
        if (keep < c.laid.lines.size()) {
            c.laid.lines.resize(keep);
            c.laid.height = c.laid.lineSkip * static_cast<int>(keep - 1) + lineHeight;
            // Measured again because the widest line may be among those removed, and alignment
            // depends on this width.
            c.laid.width = 0;
            for (auto& l : c.laid.lines) c.laid.width = std::max(c.laid.width, l.width);
        }
    }
}

int Text::UsedFontSize() {
    Layout(TextScale(node()));
    return cache_->usedSize;
}

// With wrapping on, the result depends on the rectangle's current width, since the lines are
// broken to it first.
Vec2 Text::PreferredSize() {
    float s = TextScale(node());
    Layout(s);
    return {cache_->laid.width / s, cache_->laid.height / s};
}

int Text::LineCount() {
    Layout(TextScale(node()));
    return static_cast<int>(cache_->laid.lines.size());
}

// Finds the caret before character `index` of the first line, in the node's local units. An index
// past the line's end gives the line's end.
bool Text::CaretPosition(int index, Vec2& bottom, float& height) {
    float scale = TextScale(node());
    Layout(scale);
    Cache& c = *cache_;
    auto* rt = rectTransform();
    UIRect r = rt ? rt->rect() : UIRect{};
    // The anchor's value counts columns first and then rows: 5 gives 1 across (right) and 0.5 down
    // (middle).
    float hfrac = static_cast<int>(alignment) % 3 * 0.5f;
    float vfrac = static_cast<int>(alignment) / 3 * 0.5f;
    int sizePx = std::max(1, static_cast<int>(std::lround(c.usedSize * scale)));
    TTF_Font* f = FontLibrary::Get(font, fontStyle == FontStyle::Bold, sizePx);
    int lineHeight = f ? TTF_FontHeight(f) : static_cast<int>(std::lround(sizePx * 1.2));
    // Empty text still gets a caret one line high, placed by the alignment.
    int blockW = c.laid.width, blockH = text.empty() ? lineHeight : c.laid.height;
    // Width of the first `index` characters of the first line.
    int prefix = 0, left = index;
    if (!c.laid.lines.empty())
        for (const Run& run : c.laid.lines[0].runs) {
            std::u32string chars = DecodeUtf8(run.utf8);
            int take = std::min<int>(left, static_cast<int>(chars.size()));
            std::string part;
            for (int i = 0; i < take; ++i) AppendUtf8(part, chars[static_cast<size_t>(i)]);
            // The run already names its font, so only the size is set, for the estimate used when
            // that font is null.
            Fonts m;
            m.size = sizePx;
            prefix += m.Width(run.font, part);
            left -= take;
            if (left <= 0) break;
        }
    int lineW = c.laid.lines.empty() ? 0 : c.laid.lines[0].width;
    float bw = blockW / scale, bh = blockH / scale;
    // Places the block in the rectangle and then the line in the block: at scale 1, a width of
    // 200, a block of 100 and a line of 60, centred, start 50 + 20 = 70 from the left.
    float x0 = r.x + (r.width - bw) * hfrac + (blockW - lineW) * hfrac / scale;
    float top = r.yMax() - (r.height - bh) * vfrac;
    bottom = {x0 + prefix / scale, top - lineHeight / scale};
    height = lineHeight / scale;
    return true;
}

void Text::Render(RenderFrame& frame) {
    if (text.empty()) return;
    float scale = TextScale(node());
    Layout(scale);
    Cache& c = *cache_;
    if (c.laid.width <= 0 || c.laid.height <= 0) return;
    float hfrac = static_cast<int>(alignment) % 3 * 0.5f;
    float vfrac = static_cast<int>(alignment) / 3 * 0.5f;

    if (!c.textureValid || c.backend != &frame.backend || c.generation != FontLibrary::Generation()) {
        // Has to come before the next two lines, because DropTexture compares the old backend and
        // generation to decide whether to free the id.
        c.DropTexture();
        c.backend = &frame.backend;
        c.generation = FontLibrary::Generation();
        // Set before the attempt, so a texture that cannot be made is not tried again every frame,
        // only after the layout, backend or font generation changes.
        c.textureValid = true;
        if (!frame.backend.WantsPixels()) {
            c.texture = frame.backend.CreateTexture(c.laid.width, c.laid.height, nullptr, 0, true);
        } else {
            SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, c.laid.width, c.laid.height, 32, SDL_PIXELFORMAT_RGBA32);
            if (block) {
                // White and clear, so glyph edges blend to white, never to black.
                SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
                int y = 0;
                for (const Line& line : c.laid.lines) {
                    int x0 = static_cast<int>(std::lround((c.laid.width - line.width) * hfrac));
                    for (const Run& r : line.runs) {
                        if (!r.font || r.utf8.empty()) continue;
                        // Glyphs are painted white and coloured by the quad, so a new colour or
                        // fade needs no new texture.
                        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(r.font, r.utf8.c_str(), SDL_Color{255, 255, 255, 255});
                        if (!glyphs) continue;
                        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                        // Each run lands at the x given by Layout, shifted by its line's own
                        // alignment within the block.
                        SDL_Rect dst{x0 + r.x, y, glyphs->w, glyphs->h};
                        SDL_BlitSurface(glyphs, nullptr, block, &dst);
                        SDL_FreeSurface(glyphs);
                    }
                    y += c.laid.lineSkip;
                }
                std::vector<uint8_t> rgba;
                int w = 0, h = 0;
                if (SpriteTextures::SurfacePixels(block, rgba, w, h))
                    c.texture = frame.backend.CreateTexture(w, h, rgba.data(), w * 4, true);
                SDL_FreeSurface(block);
            }
        }
    }
    if (!c.texture) return;

    auto* rt = rectTransform();
    UIRect r = rt ? rt->rect() : UIRect{};
    // The same placement as in CaretPosition, which has to change along with it to keep the caret
    // on the text.
    float bw = c.laid.width / scale, bh = c.laid.height / scale;
    float x0 = r.x + (r.width - bw) * hfrac;
    float top = r.yMax() - (r.height - bh) * vfrac;
    Color col = color * tint;
    col.a *= frame.alpha;
    frame.AddQuad({x0, top - bh}, {x0 + bw, top}, {0, 0}, {1, 1}, col);
    frame.Submit(c.texture, this);
}
