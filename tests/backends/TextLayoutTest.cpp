/*
 * Checks how text is placed in a box and turned into coloured corners for drawing. The layout
 * tests run a string through the game's font and look at the resulting block: its bounds, whose
 * height is the number of lines times the line height, and its glyphs, which exist only for
 * characters with ink. The last two tests need no font: they give gradientAt and corners hand-made
 * rectangles and compare colours, positions and picture coordinates. Heights grow upwards, so the
 * first line sits at the top of the box with the largest y.
 */
#include <gtest/gtest.h>

#include "FontFixture.h"
#include "platform/backends/TextLayout.h"
#include "platform/ui/ColorGradient.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::TextAlignment;
using engine::TextBlock;
using engine::TextLayout;
using engine::TextRun;

const Color kInk{0.2f, 0.2f, 0.3f, 1.0f};
const Rect kBox{{0.0f, 0.0f}, {1000.0f, 300.0f}};

// Lays out the text as a single run in one colour; the defaults give a line of 100 in a box 300
// high, which leaves 200 to share out above and below.
TextBlock layout(const std::string& text, Rect box = kBox, TextAlignment a = TextAlignment::Center,
                 float lineHeight = 100.0f) {
    return TextLayout::layout(gameFont(), {TextRun{text, kInk}}, lineHeight, box, a);
}

TEST(TextLayout, AlignsTheLinesInTheBox) {
    const TextBlock centred = layout("Hi");
    // The width depends on the font, so it is measured here and the expected x values are built
    // from it. The y values follow from the heights: 300 - 100 = 200 at the top, 200 / 2 = 100 in
    // the middle, 0 at the bottom.
    const float w = centred.bounds.size.x;
    ASSERT_GT(w, 50.0f);
    EXPECT_FLOAT_EQ(centred.bounds.size.y, 100.0f);
    const struct {
        TextAlignment alignment;
        glm::vec2 min;
    } cases[] = {
        {TextAlignment::TopLeft, {0, 200}},          {TextAlignment::Top, {500 - w / 2, 200}},
        {TextAlignment::TopRight, {1000 - w, 200}},  {TextAlignment::Left, {0, 100}},
        {TextAlignment::Center, {500 - w / 2, 100}}, {TextAlignment::BottomRight, {1000 - w, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const TextBlock b = layout("Hi", kBox, c.alignment);
        EXPECT_NEAR(b.bounds.min.x, c.min.x, 0.01f);
        EXPECT_NEAR(b.bounds.min.y, c.min.y, 0.01f);
        // The ink stays inside the line box.
        for (const auto& g : b.glyphs) {
            // A glyph may reach a little to the left of where its line starts, hence the wider
            // margin on this side.
            EXPECT_GE(g.quad.min.x, b.bounds.min.x - 5.0f);
            EXPECT_LE(g.quad.max().y, b.bounds.max().y + 1.0f);
            EXPECT_GE(g.quad.min.y, b.bounds.min.y - 1.0f);
        }
    }
}

TEST(TextLayout, EachGlyphTakesItsRunsColour) {
    const Color red{1, 0, 0, 1};
    const Color blue{0, 0, 1, 0.5f};
    const TextBlock b = TextLayout::layout(gameFont(), {TextRun{"ab ", red}, TextRun{"c", blue}}, 100.0f,
                                           kBox, TextAlignment::Left);
    ASSERT_EQ(b.glyphs.size(), 3u);  // the space has no ink
    EXPECT_EQ(b.glyphs[0].color, red);
    EXPECT_EQ(b.glyphs[1].color, red);
    EXPECT_EQ(b.glyphs[2].color, blue);
    EXPECT_LT(b.glyphs[0].quad.min.x, b.glyphs[1].quad.min.x);
    EXPECT_LT(b.glyphs[1].quad.min.x, b.glyphs[2].quad.min.x);
}

TEST(TextLayout, BreaksLinesAtNewlinesAndAtSpacesOfANarrowBox) {
    const float oneLine = layout("Swipe up to send").bounds.size.x;
    // At 70% of its full width the sentence cannot stay on one line, but it fits on two when
    // broken at a space. Measuring first keeps the case true for whatever font is used.
    const Rect narrow{{0, 0}, {oneLine * 0.7f, 300}};
    const struct {
        const char* text;
        Rect box;
        std::size_t lines;
    } cases[] = {
        {"Swipe up to send", kBox, 1}, {"Swipe up\nto send", kBox, 2}, {"Swipe up to send", narrow, 2},
        {"Swipeuptosend", narrow, 1},  // one word keeps its line
        {"a\n\nb", kBox, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TextBlock b = layout(c.text, c.box, TextAlignment::TopLeft);
        EXPECT_FLOAT_EQ(b.bounds.size.y, 100.0f * static_cast<float>(c.lines));
        EXPECT_FLOAT_EQ(b.bounds.max().y, 300.0f);
    }
    const TextBlock wrapped = layout("Swipe up to send", narrow, TextAlignment::TopLeft);
    EXPECT_LE(wrapped.bounds.size.x, narrow.size.x);
    // All 13 letters are still there after wrapping; the three spaces, including the one at the
    // break, give no glyph.
    EXPECT_EQ(wrapped.glyphs.size(), std::string("Swipeuptosend").size());
}

TEST(TextLayout, ShowsWhatTheFontLacksAsAQuestionMark) {
    const TextBlock question = layout("?");
    ASSERT_EQ(question.glyphs.size(), 1u);
    // In turn: a character outside the font, a byte that UTF-8 does not allow, and a three-byte
    // sequence cut off after two bytes. Each must give one question mark, so the cut sequence
    // counts once and not once per byte.
    for (const char* text : {"中", "\xff", "\xe2\x82"}) {
        SCOPED_TRACE(text);
        const TextBlock b = layout(text);
        ASSERT_EQ(b.glyphs.size(), 1u);
        EXPECT_EQ(b.glyphs[0].uv, question.glyphs[0].uv);
    }
}

TEST(TextLayout, ScalesWithTheLineHeight) {
    const TextBlock small = layout("Restart", kBox, TextAlignment::Left, 40.0f);
    const TextBlock large = layout("Restart", kBox, TextAlignment::Left, 80.0f);
    EXPECT_NEAR(large.bounds.size.x, 2.0f * small.bounds.size.x, 0.01f);
    EXPECT_TRUE(layout("Restart", kBox, TextAlignment::Left, 0.0f).glyphs.empty());
}

TEST(TextLayout, GradientBlendsBetweenTheCornersOfTheText) {
    // The colours are given as top left, top right, bottom left, bottom right. In the middle all
    // four weigh the same, so red is (1 + 0 + 0 + 1) / 4 = 0.5.
    const engine::ColorGradient g("test", {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1});
    const Rect bounds{{100, 100}, {200, 100}};
    const struct {
        glm::vec2 point;
        Color color;
    } cases[] = {
        {{100, 200}, {1, 0, 0, 1}},          {{300, 200}, {0, 1, 0, 1}},
        {{100, 100}, {0, 0, 1, 1}},          {{300, 100}, {1, 1, 1, 1}},
        {{200, 150}, {0.5f, 0.5f, 0.5f, 1}}, {{0, 500}, {1, 0, 0, 1}},  // outside: the nearest corner
    };
    for (const auto& c : cases) {
        const Color got = TextLayout::gradientAt(g, bounds, c.point);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(got[i], c.color[i], 1e-5f) << c.point.x << "," << c.point.y;
        }
    }
}

// The font's picture has its first row at the top, so a glyph's bottom edge takes the larger v.
TEST(TextLayout, CornersRunCounterClockwiseFromTheBottomLeft) {
    // Both rectangles are a minimum and a size: the quad reaches from (10, 20) to (40, 60), the
    // picture part from (0.1, 0.2) to (0.4, 0.6).
    const engine::PlacedGlyph g{{{10, 20}, {30, 40}}, {{0.1f, 0.2f}, {0.3f, 0.4f}}, {1, 0.5f, 1, 1}};
    TextBlock block;
    block.bounds = g.quad;
    const glm::vec2 positions[4] = {{10, 20}, {40, 20}, {40, 60}, {10, 60}};
    const glm::vec2 uvs[4] = {{0.1f, 0.6f}, {0.4f, 0.6f}, {0.4f, 0.2f}, {0.1f, 0.2f}};
    const auto plain = TextLayout::corners(g, block, nullptr);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plain[i].position, positions[i]) << i;
        EXPECT_NEAR(plain[i].uv.x, uvs[i].x, 1e-6f) << i;
        EXPECT_NEAR(plain[i].uv.y, uvs[i].y, 1e-6f) << i;
        EXPECT_EQ(plain[i].color, g.color) << i;
    }
    const engine::ColorGradient gradient("test", {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f});
    // The block's bounds equal this glyph's quad, so each corner meets a pure gradient colour,
    // which is multiplied by the glyph's own: green 1 × 0.5 = 0.5 at the top right.
    const auto shaded = TextLayout::corners(g, block, &gradient);
    EXPECT_EQ(shaded[0].color, Color(0, 0, 1, 1));        // bottom left: blue
    EXPECT_EQ(shaded[1].color, Color(1, 0.5f, 1, 0.5f));  // bottom right: white, half alpha
    EXPECT_EQ(shaded[2].color, Color(0, 0.5f, 0, 1));     // top right: green
    EXPECT_EQ(shaded[3].color, Color(1, 0, 0, 1));        // top left: red
}

}  // namespace
