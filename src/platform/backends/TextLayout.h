#pragma once

#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Rect.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLabel.h"

namespace engine {

class ColorGradient;
class FontAtlas;

// One glyph placed for drawing: its rect (y up), its place in the font picture and its run's colour.
struct PlacedGlyph {
    Rect quad;
    Rect uv;
    Color color;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    Rect bounds;  // the lines' boxes together: as wide as the widest line, a line height per line
};

// Places the coloured runs of a label in its box. Lines are `lineHeight` apart and break at "\n"; a
// line that would be wider than the box breaks at its last space, so a long hint wraps instead of
// running off the panel (a box of no width never wraps, as for a 3D label that hangs at a point).
// A single word wider than the box keeps its line. Characters the font lacks show as "?", so a
// missing glyph is visible instead of silently dropped; bytes that are not UTF-8 count as missing.
class TextLayout {
  public:
    static TextBlock layout(const FontAtlas& font, const std::vector<TextRun>& runs, float lineHeight,
                            const Rect& box, TextAlignment alignment);

    // The gradient's colour at `point`, blended between its corners over `bounds`.
    static Color gradientAt(const ColorGradient& gradient, const Rect& bounds, glm::vec2 point);

    // A glyph's corners for drawing, counter-clockwise from the bottom left: where each is (y up), its
    // place in the font's picture (whose rows run from the top, so the bottom edge has the larger v) and
    // its colour, the run's times the block's gradient where there is one.
    struct Corner {
        glm::vec2 position;
        glm::vec2 uv;
        Color color;
    };
    static std::array<Corner, 4> corners(const PlacedGlyph& glyph, const TextBlock& block,
                                         const ColorGradient* gradient);
};

}  // namespace engine
