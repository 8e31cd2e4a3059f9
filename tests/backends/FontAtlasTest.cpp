#include <gtest/gtest.h>

#include "FontFixture.h"

namespace {

using engine::FontAtlas;

bool hasInk(const FontAtlas::Glyph& g) {
    return g.quad.size.x > 0.0f && g.quad.size.y > 0.0f && g.uv.size.x > 0.0f && g.uv.size.y > 0.0f;
}

TEST(FontAtlas, CoversTheLettersOfTheOfferedLanguages) {
    const FontAtlas& font = gameFont();
    for (char32_t c = 0x20; c <= 0x17F; ++c) {
        if (c > 0x7E && c < 0xA0) {
            continue;  // control characters
        }
        const FontAtlas::Glyph* g = font.glyph(c);
        ASSERT_NE(g, nullptr) << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_GT(g->advance, 0.0f) << "U+" << std::hex << static_cast<unsigned>(c);
        const bool letter = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c >= 0xC0;
        if (letter) {
            EXPECT_TRUE(hasInk(*g)) << "U+" << std::hex << static_cast<unsigned>(c);
        }
    }
    EXPECT_FALSE(hasInk(*font.glyph(U' ')));
    EXPECT_EQ(font.glyph(U'中'), nullptr);
    EXPECT_EQ(font.glyph(0x7F), nullptr);
}

// ő and ű carry a double acute above the letter; a font that drew them as o and u would change words.
TEST(FontAtlas, HungarianDoubleAcutesRiseAboveTheirLetters) {
    const FontAtlas& font = gameFont();
    const std::pair<char32_t, char32_t> pairs[] = {{U'ő', U'o'}, {U'ű', U'u'}, {U'Ő', U'O'}, {U'Ű', U'U'}};
    for (auto [accented, plain] : pairs) {
        const FontAtlas::Glyph& a = *font.glyph(accented);
        const FontAtlas::Glyph& p = *font.glyph(plain);
        EXPECT_GT(a.quad.max().y, p.quad.max().y + 0.05f) << static_cast<unsigned>(accented);
        EXPECT_FLOAT_EQ(a.advance, p.advance);
        EXPECT_NE(a.uv, p.uv);
    }
}

TEST(FontAtlas, MeasuresInLineHeights) {
    const FontAtlas& font = gameFont();
    EXPECT_GT(font.ascent(), 0.5f);
    EXPECT_LT(font.ascent(), 1.0f);
    const FontAtlas::Glyph& h = *font.glyph(U'H');
    EXPECT_NEAR(h.quad.min.y, 0.0f, 0.02f);  // sits on the baseline
    EXPECT_LT(h.quad.max().y, font.ascent() + 0.02f);
    EXPECT_LT(font.kerning(U'A', U'V'), 0.0f);
    EXPECT_EQ(font.kerning(U'H', U'H'), 0.0f);
}

TEST(FontAtlas, RefusesBytesThatAreNoFont) {
    std::vector<std::uint8_t> cut = fontBytes();
    cut.resize(cut.size() / 2);
    std::vector<std::uint8_t> pngLike{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    const std::vector<std::uint8_t> cases[] = {{}, pngLike, cut};
    for (const auto& bytes : cases) {
        std::string error;
        EXPECT_EQ(FontAtlas::bake(bytes, "fonts/broken.ttf", error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
