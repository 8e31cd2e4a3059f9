#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <utf8.h>
#include <nlohmann/json.hpp>

#include "FontFixture.h"
#include "support/TestEngine.h"

namespace {

using engine::FontAtlas;

// The quad is the area drawn and uv the area of the picture it is taken from; both need a size. A
// space has an advance but no ink.
bool hasInk(const FontAtlas::Glyph& g) {
    return g.quad.size.x > 0.0f && g.quad.size.y > 0.0f && g.uv.size.x > 0.0f && g.uv.size.y > 0.0f;
}

// Every code point of a UTF-8 text.
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    utf8::utf8to32(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

bool isLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c != U'×' && c != U'÷');
}

// The build cuts the font to printable ASCII and the letters of the game's texts: every letter of every
// language table draws with ink, and a letter none of them uses is left out of the font.
TEST(FontAtlas, CoversEveryLetterOfTheLanguageTablesAndLittleElse) {
    const FontAtlas& font = gameFont();
    std::u32string wanted;
    for (char32_t c = 0x20; c <= 0x7E; ++c) {
        wanted += c;
    }
    int tables = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TOYRING_BUILD_ASSETS "/lang")) {
        std::ifstream file(entry.path());
        const nlohmann::json table = nlohmann::json::parse(file);
        for (const auto& [key, text] : table.items()) {
            wanted += codePoints(text.get<std::string>());
        }
        ++tables;
    }
    EXPECT_GE(tables, 5);
    for (char32_t c : wanted) {
        const FontAtlas::Glyph* g = font.glyph(c);
        ASSERT_NE(g, nullptr) << "U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_GT(g->advance, 0.0f) << "U+" << std::hex << static_cast<unsigned>(c);
        if (isLetter(c)) {
            EXPECT_TRUE(hasInk(*g)) << "U+" << std::hex << static_cast<unsigned>(c);
        }
    }
    for (char32_t unused : {U'Ā', U'Ŧ', U'ÿ', U'€'}) {
        ASSERT_EQ(wanted.find(unused), std::u32string::npos) << "a text uses it now: check another letter";
        EXPECT_EQ(font.glyph(unused), nullptr) << "U+" << std::hex << static_cast<unsigned>(unused);
    }
    EXPECT_FALSE(hasInk(*font.glyph(U' ')));
    EXPECT_EQ(font.glyph(U'中'), nullptr);
    EXPECT_EQ(font.glyph(0x7F), nullptr);
}

// ő and ű carry a double acute above the letter; a font that drew them as o and u would change words.
TEST(FontAtlas, HungarianDoubleAcutesRiseAboveTheirLetters) {
    const FontAtlas& font = gameFont();
    const std::pair<char32_t, char32_t> pairs[] = {{U'ő', U'o'}, {U'ű', U'u'}};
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
    // A and V lean into each other and are drawn closer, hence a negative value; a pair without
    // kerning gives exactly zero.
    EXPECT_LT(font.kerning(U'A', U'V'), 0.0f);
    EXPECT_EQ(font.kerning(U'H', U'H'), 0.0f);
}

TEST(FontAtlas, RefusesBytesThatAreNoFont) {
    std::vector<std::uint8_t> cut = fontBytes();
    // Half the file still opens like a font, so looking at the first bytes is not enough to refuse
    // it.
    cut.resize(cut.size() / 2);
    std::vector<std::uint8_t> pngLike{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    const std::vector<std::uint8_t> cases[] = {{}, pngLike, cut};
    for (const auto& bytes : cases) {
        std::string error;
        EXPECT_EQ(FontAtlas::bake(bytes, "fonts/broken.ttf", error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

void expectSameAtlas(const FontAtlas& a, const FontAtlas& b) {
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    EXPECT_EQ(a.pixels(), b.pixels());
    EXPECT_FLOAT_EQ(a.ascent(), b.ascent());
    for (const FontAtlas::Range& r : FontAtlas::coveredRanges()) {
        for (char32_t c = r.first; c <= r.last; ++c) {
            SCOPED_TRACE(static_cast<unsigned>(c));
            ASSERT_EQ(a.glyph(c) == nullptr, b.glyph(c) == nullptr);
            if (a.glyph(c)) {
                EXPECT_EQ(a.glyph(c)->quad, b.glyph(c)->quad);
                EXPECT_EQ(a.glyph(c)->uv, b.glyph(c)->uv);
                EXPECT_EQ(a.glyph(c)->advance, b.glyph(c)->advance);
            }
        }
    }
    EXPECT_EQ(a.kerning(U'A', U'V'), b.kerning(U'A', U'V'));
}

// The build bakes the font once; what a start-up reads back must draw exactly as a bake would.
TEST(FontAtlas, ReadsBackWhatItBakedForTheSameFont) {
    std::string error;
    const auto read = FontAtlas::fromBaked(fontBytes(), "fonts/DejaVuSans.ttf", gameFont().baked(), error);
    ASSERT_NE(read, nullptr) << error;
    expectSameAtlas(*read, gameFont());
    EXPECT_EQ(read->assetPath(), "fonts/DejaVuSans.ttf");
}

TEST(FontAtlas, RefusesABakedFileThatIsCutOffForeignOrOfAnotherFont) {
    const std::vector<std::uint8_t> baked = gameFont().baked();
    std::vector<std::uint8_t> cut = baked;
    // One byte too few and one too many: the length has to match exactly.
    cut.pop_back();
    std::vector<std::uint8_t> longer = baked;
    longer.push_back(0);
    std::vector<std::uint8_t> otherVersion = baked;
    otherVersion[7] ^= 0xff;
    std::vector<std::uint8_t> otherFont = fontBytes();
    // A single bit differs and the length stays the same, so the font's content must be compared,
    // not just its size or path.
    otherFont.back() ^= 0x01;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> ttf;
        std::vector<std::uint8_t> baked;
    };
    const Case cases[] = {
        {"empty", fontBytes(), {}},         {"cut off", fontBytes(), cut},
        {"too long", fontBytes(), longer},  {"another version", fontBytes(), otherVersion},
        {"another font", otherFont, baked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(FontAtlas::fromBaked(c.ttf, "fonts/DejaVuSans.ttf", c.baked, error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

// The picture comes from the baked file beside the font (its last pixel marked here, to tell it from a
// bake). A damaged or stale baked file is baked again at start-up and says so, and the texts still
// show with the font that is there.
TEST(FontAtlas, LoadsTheBakedFileBesideTheFontAndBakesAgainWhenItDoesNotMatch) {
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets / "fonts");
    std::filesystem::copy_file(TOYRING_BUILD_ASSETS "/fonts/DejaVuSans.ttf", assets / "fonts/DejaVuSans.ttf");
    const auto load = [&](const std::vector<std::uint8_t>& baked, std::vector<engine::LogLine>& lines) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the engine below reads it. Each call overwrites the file of the one
        // before.
        std::ofstream(assets / "fonts/DejaVuSans.atlas", std::ios::binary)
            .write(reinterpret_cast<const char*>(baked.data()), static_cast<std::streamsize>(baked.size()));
        // This engine ends with the call, while the returned font is still used after it.
        testing_support::TestEngine engine(assets.path());
        auto font = FontAtlas::load(*engine, "fonts/DejaVuSans.ttf");
        lines = engine->log().take();
        return font;
    };
    std::vector<std::uint8_t> marked = gameFont().baked();
    // Inverting the reference's last pixel makes a value no fresh bake can have there, for example
    // 0 becomes 255.
    marked.back() = static_cast<std::uint8_t>(gameFont().pixels().back() ^ 0xff);
    std::vector<engine::LogLine> lines;
    const auto read = load(marked, lines);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->pixels().back(), marked.back());
    EXPECT_TRUE(lines.empty());

    const std::vector<std::uint8_t> damaged(marked.begin(), marked.begin() + 100);
    const auto baked = load(damaged, lines);
    ASSERT_NE(baked, nullptr);
    expectSameAtlas(*baked, gameFont());
    // Exactly one warning, which names the baked file and not the font.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Warning);
    EXPECT_NE(lines[0].text.find("DejaVuSans.atlas"), std::string::npos) << lines[0].text;
}

// Once the GPU holds the picture the font lets its pixels go; asked again, it reads them from the
// baked file it came from (the marked pixel tells the file from a bake), or bakes them again.
TEST(FontAtlas, ReadsItsPictureAgainAfterLettingItGo) {
    testing_support::TempDir assets;
    std::filesystem::create_directories(assets / "fonts");
    std::filesystem::copy_file(TOYRING_BUILD_ASSETS "/fonts/DejaVuSans.ttf", assets / "fonts/DejaVuSans.ttf");
    std::vector<std::uint8_t> marked = gameFont().baked();
    marked.back() = static_cast<std::uint8_t>(gameFont().pixels().back() ^ 0xff);
    std::ofstream(assets / "fonts/DejaVuSans.atlas", std::ios::binary)
        .write(reinterpret_cast<const char*>(marked.data()), static_cast<std::streamsize>(marked.size()));
    testing_support::TestEngine engine(assets.path());
    const auto read = FontAtlas::load(*engine, "fonts/DejaVuSans.ttf");
    ASSERT_NE(read, nullptr);
    const std::vector<std::uint8_t> before = read->pixels();
    read->releasePixels();
    EXPECT_EQ(read->pixels(), before);
    EXPECT_EQ(read->pixels().back(), marked.back());

    std::string error;
    const auto baked = FontAtlas::bake(fontBytes(), "fonts/DejaVuSans.ttf", error);
    ASSERT_NE(baked, nullptr) << error;
    baked->releasePixels();
    expectSameAtlas(*baked, gameFont());
    EXPECT_TRUE(engine->log().take().empty());
}

}  // namespace
