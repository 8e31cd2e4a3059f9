/*
 * Turns coloured text runs into placed glyph quads, and those into coloured corners for drawing.
 * layout() decodes the runs into one list of letters, breaks it into lines, then walks each line
 * with a pen that adds kerning and advances. Font measures and the wrapping limit are in line
 * heights and are multiplied by the line height only when glyphs are placed. Measuring and placing
 * must use the same kerning and advances, or centred and right-aligned lines would shift.
 * corners() applies the gradient afterwards, over the finished block's bounds.
 */
#include "platform/backends/TextLayout.h"

#include <utf8.h>
#include <algorithm>
#include <string>

#include "platform/backends/FontAtlas.h"
#include "platform/ui/ColorGradient.h"

namespace engine {

namespace {

constexpr char32_t kMissing = U'?';

struct Letter {
    char32_t code;
    Color color;
};

using Line = std::vector<Letter>;

std::vector<Letter> decode(const std::vector<TextRun>& runs) {
    std::vector<Letter> letters;
    for (const TextRun& run : runs) {
        std::string text = run.text;
        // The loop below decodes without checks and could read past the end of malformed text, so
        // invalid bytes are replaced first.
        if (!utf8::is_valid(text.begin(), text.end())) {
            text = utf8::replace_invalid(text, kMissing);
        }
        for (auto it = text.begin(); it != text.end();) {
            const char32_t code = utf8::unchecked::next(it);
            letters.push_back({code == U'\t' ? U' ' : code, run.color});
        }
    }
    return letters;
}

// Null only when the font lacks both the character and "?"; callers then give the letter no width
// and draw nothing.
const FontAtlas::Glyph* glyphFor(const FontAtlas& font, char32_t code) {
    const FontAtlas::Glyph* glyph = font.glyph(code);
    return glyph ? glyph : font.glyph(kMissing);
}

char32_t shown(const FontAtlas& font, char32_t code) {
    return font.glyph(code) ? code : kMissing;
}

// In line heights.
float width(const FontAtlas& font, const Line& line) {
    float w = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const FontAtlas::Glyph* g = glyphFor(font, line[i].code);
        w += g ? g->advance : 0.0f;
        // Kerning is looked up for the characters really drawn, so a missing letter kerns as the
        // "?" that replaces it.
        if (i > 0) {
            w += font.kerning(shown(font, line[i - 1].code), shown(font, line[i].code));
        }
    }
    return w;
}

void trimSpaces(Line& line) {
    while (!line.empty() && line.back().code == U' ') {
        line.pop_back();
    }
}

// Breaks one paragraph (no "\n" in it) into lines no wider than `maxWidth` line heights where spaces
// allow; 0 means no limit.
void wrap(const FontAtlas& font, const Line& paragraph, float maxWidth, std::vector<Line>& lines) {
    Line line;
    for (const Letter& letter : paragraph) {
        line.push_back(letter);
        // A space never causes a break, even past the limit, since trailing spaces are trimmed
        // from the finished line. The next letter that is too wide triggers it.
        if (maxWidth <= 0.0f || letter.code == U' ' || width(font, line) <= maxWidth) {
            continue;
        }
        const auto space =
            std::find_if(line.rbegin(), line.rend(), [](const Letter& l) { return l.code == U' '; });
        if (space == line.rend()) {
            continue;  // one long word: it keeps its line
        }
        // With room for four letters of equal width, "ab cd" overflows at "d": the cut falls
        // before "c", "ab " is trimmed to "ab" and stored, and "cd" starts the next line. The rest
        // holds no space, because the cut was at the last one.
        const auto cut = space.base();  // just after the space
        Line rest(cut, line.end());
        line.erase(cut, line.end());
        trimSpaces(line);
        lines.push_back(std::move(line));
        line = std::move(rest);
    }
    trimSpaces(line);
    // Stored even when empty, so a blank paragraph still takes up a line.
    lines.push_back(std::move(line));
}

std::vector<Line> breakLines(const FontAtlas& font, const std::vector<Letter>& letters, float maxWidth) {
    std::vector<Line> lines;
    Line paragraph;
    for (const Letter& letter : letters) {
        // Other control characters are dropped, so "\r\n" breaks once. Tabs survive because
        // decode() has already made them spaces.
        if (letter.code == U'\n') {
            wrap(font, paragraph, maxWidth, lines);
            paragraph.clear();
        } else if (letter.code >= 0x20) {
            paragraph.push_back(letter);
        }
    }
    // The last paragraph has no "\n" to end it. This call also means there is at least one line,
    // even for empty text, and that "a\n" gives two.
    wrap(font, paragraph, maxWidth, lines);
    return lines;
}

int column(TextAlignment a) {
    // The value 5 gives column 2 here and row 1 in row(), which is middle right.
    return static_cast<int>(a) % 3;  // 0 left, 1 centre, 2 right
}

int row(TextAlignment a) {
    return static_cast<int>(a) / 3;  // 0 top, 1 middle, 2 bottom
}

}  // namespace

TextBlock TextLayout::layout(const FontAtlas& font, const std::vector<TextRun>& runs, float lineHeight,
                             const Rect& box, TextAlignment alignment) {
    TextBlock block;
    // Written as a negation so that NaN is turned away too, before the division by the line
    // height.
    if (!(lineHeight > 0.0f)) {
        return block;
    }
    const std::vector<Line> lines = breakLines(font, decode(runs), box.size.x / lineHeight);
    const float blockHeight = static_cast<float>(lines.size()) * lineHeight;
    // The top edge of the whole block. In a box from 0 to 100 with two lines of 20, it is 100 for
    // top, 70 for middle and 40 for bottom alignment.
    float top = box.max().y;
    if (row(alignment) == 1) {
        top = box.min.y + (box.size.y + blockHeight) * 0.5f;
    } else if (row(alignment) == 2) {
        top = box.min.y + blockHeight;
    }

    // Started at the opposite edges, so that the first line pulls both to its own extent.
    float left = box.max().x;
    float right = box.min.x;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const float lineWidth = width(font, line) * lineHeight;
        float x = box.min.x;
        if (column(alignment) == 1) {
            x += (box.size.x - lineWidth) * 0.5f;
        } else if (column(alignment) == 2) {
            x += box.size.x - lineWidth;
        }
        left = std::min(left, x);
        right = std::max(right, x + lineWidth);
        // For the second line with top 100, line height 20 and ascent 0.8, the baseline is 100 -
        // 20 - 16 = 64.
        const float baseline = top - static_cast<float>(i) * lineHeight - font.ascent() * lineHeight;
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (k > 0) {
                x += font.kerning(shown(font, line[k - 1].code), shown(font, line[k].code)) * lineHeight;
            }
            const FontAtlas::Glyph* g = glyphFor(font, line[k].code);
            if (!g) {
                continue;
            }
            // A glyph without area adds no quad, but the pen still advances past it.
            if (g->quad.size.x > 0.0f && g->quad.size.y > 0.0f) {
                const Rect quad{glm::vec2(x, baseline) + g->quad.min * lineHeight, g->quad.size * lineHeight};
                block.glyphs.push_back({quad, g->uv, line[k].color});
            }
            x += g->advance * lineHeight;
        }
    }
    block.bounds = {{std::min(left, right), top - blockHeight}, {std::max(0.0f, right - left), blockHeight}};
    return block;
}

Color TextLayout::gradientAt(const ColorGradient& gradient, const Rect& bounds, glm::vec2 point) {
    // The floor keeps a block without width or height from dividing by zero. The clamp below gives
    // glyph parts that stick out of the bounds the colour of the nearest edge.
    const glm::vec2 size = glm::max(bounds.size, glm::vec2(1e-6f));
    const glm::vec2 t = glm::clamp((point - bounds.min) / size, 0.0f, 1.0f);
    const Color bottom = glm::mix(gradient.bottomLeft, gradient.bottomRight, t.x);
    const Color topColor = glm::mix(gradient.topLeft, gradient.topRight, t.x);
    return glm::mix(bottom, topColor, t.y);
}

std::array<TextLayout::Corner, 4> TextLayout::corners(const PlacedGlyph& glyph, const TextBlock& block,
                                                      const ColorGradient* gradient) {
    const Rect& q = glyph.quad;
    const Rect& uv = glyph.uv;
    std::array<Corner, 4> out{Corner{q.min, {uv.min.x, uv.max().y}, glyph.color},
                              Corner{{q.max().x, q.min.y}, uv.max(), glyph.color},
                              Corner{q.max(), {uv.max().x, uv.min.y}, glyph.color},
                              Corner{{q.min.x, q.max().y}, uv.min, glyph.color}};
    if (gradient) {
        for (Corner& c : out) {
            // Sampled at each corner's place in the whole block, so the gradient runs across all
            // the text instead of starting again in every glyph.
            c.color *= gradientAt(*gradient, block.bounds, c.position);
        }
    }
    return out;
}

}  // namespace engine
