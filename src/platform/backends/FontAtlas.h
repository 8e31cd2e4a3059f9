#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Rect.h"

namespace engine {

class Engine;

// A TrueType font baked once into one picture of glyphs, with what laying out text needs: where each
// glyph sits relative to the pen, its place in the picture, its advance and the kerning of pairs.
// Sizes are in line heights, so one atlas serves every font size: a label multiplies them by its own
// line height. Glyphs are baked large (kBakeHeight pixels a line) and drawn with mipmaps, which keeps
// both the 140-unit clock and small captions smooth.
//
// It covers what the font holds of printable ASCII, Latin-1, Latin Extended-A (Hungarian ő and ű
// among them), the common dashes, quotes and ellipsis, and the euro sign. The build cuts the game's
// font to printable ASCII and the letters of its texts, so that the picture holds only those.
class FontAtlas {
  public:
    static constexpr float kBakeHeight = 112.0f;  // pixels per line in the picture

    struct Glyph {
        Rect quad;  // relative to the pen on the baseline, y up; empty for a space
        Rect uv;    // 0..1 across the picture, v counted from its first row (the top)
        float advance;
    };

    // The first and last code point of each range the atlas may cover.
    struct Range {
        char32_t first;
        char32_t last;
    };
    static const std::vector<Range>& coveredRanges();

    // The font at an authored path ("fonts/DejaVuSans.ttf"). Null, logged with the path, when the file is
    // missing or not a font this baker reads.
    static std::shared_ptr<FontAtlas> load(Engine& engine, const std::string& path);
    // The font in `file`, shown as `path`: its picture taken from the baked file beside it (bakedPath)
    // when that was baked from these very bytes, and baked here otherwise (on the desktop: the page's
    // build bakes its fonts and the page has no baker). Null, logged, as load.
    static std::shared_ptr<FontAtlas> loadFile(Engine& engine, const std::filesystem::path& file,
                                               std::string path);
    // Bakes TrueType bytes. Null, with the reason in `error`, when they are no font or do not fit.
    static std::shared_ptr<FontAtlas> bake(std::vector<std::uint8_t> ttf, std::string path,
                                           std::string& error);

    // Where the build puts the baked picture of the font file at `font`: beside it, ".atlas" for ".ttf".
    static std::filesystem::path bakedPath(const std::filesystem::path& font);
    // The picture and glyph places as a file, so that a start-up need not bake them again.
    std::vector<std::uint8_t> baked() const;
    // The atlas of TrueType bytes from what baked() wrote for them. Null, with the reason in `error`,
    // when the baked bytes are cut off, of another format, or were baked from other TrueType bytes.
    static std::shared_ptr<FontAtlas> fromBaked(std::vector<std::uint8_t> ttf, std::string path,
                                                std::vector<std::uint8_t> baked, std::string& error);

    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Null for a code point outside the covered ranges or missing from the font.
    const Glyph* glyph(char32_t codePoint) const;
    // The extra advance between two neighbours (negative brings them closer).
    float kerning(char32_t left, char32_t right) const;
    // From the top of a line down to its baseline.
    float ascent() const { return ascent_; }

    // One byte of coverage per pixel, rows from the top down.
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const;
    // Lets the picture's pixels go once a backend holds its own copy (a megabyte for the game's font);
    // pixels() reads them again from the baked file when asked, or bakes them again.
    void releasePixels() const;
    const std::string& assetPath() const { return path_; }

  private:
    struct Font;
    FontAtlas() = default;
    // Reads the font's tables for kerning and metrics and which covered code points it holds; false,
    // with the reason in `error`, when it cannot.
    bool readFont(std::vector<std::uint8_t> ttf, std::string& error);

    std::unique_ptr<Font> font_;
    std::vector<char32_t> codePoints_;  // what the font holds of the covered ranges, ascending
    std::vector<Glyph> glyphs_;         // one a code point, in the same order
    float ascent_ = 0.0f;
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<std::uint8_t> pixels_;  // empty once released
    std::string path_;
    // Where the picture was read from, to read it again; empty when it was baked here. The engine
    // outlives its assets.
    Engine* engine_ = nullptr;
    std::filesystem::path bakedFile_;
};

}  // namespace engine
