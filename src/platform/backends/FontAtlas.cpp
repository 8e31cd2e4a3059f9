#include "platform/backends/FontAtlas.h"

#include <stb_truetype.h>

#include "platform/core/Engine.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"

namespace engine {

struct FontAtlas::Font {
    std::vector<std::uint8_t> bytes;  // stb_truetype reads from them for kerning
    stbtt_fontinfo info{};
    float scale = 0.0f;  // font units to atlas pixels
};

namespace {

constexpr int kAtlasWidth = 2048;
// The covered glyphs of the fonts we ship fit 768 rows; the taller pictures are for fonts with larger
// glyphs. Each height tried costs a whole packing, so the list starts at the one that fits.
constexpr int kAtlasHeights[] = {768, 1024, 2048, 4096};
// Pixels between glyphs, so that the smaller mipmap levels do not bleed one glyph into the next.
constexpr int kPadding = 4;

std::uint32_t bigEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) {
        v = (v << 8) | b[at + static_cast<std::size_t>(i)];
    }
    return v;
}

// stb_truetype trusts the offsets it reads, so a cut-off or foreign file is refused before it gets
// there: the table directory and every table it lists must lie inside the bytes.
std::string tableProblem(const std::vector<std::uint8_t>& b) {
    if (b.size() < 12 || stbtt_GetFontOffsetForIndex(b.data(), 0) != 0) {
        return "not a TrueType or OpenType font";
    }
    const std::size_t tables = bigEndian(b, 4, 2);
    if (12 + tables * 16 > b.size()) {
        return "its table directory is cut off";
    }
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t entry = 12 + i * 16;
        const std::uint64_t offset = bigEndian(b, entry + 8, 4);
        const std::uint64_t length = bigEndian(b, entry + 12, 4);
        if (offset + length > b.size()) {
            return "a table runs past the end of the file";
        }
    }
    return {};
}

}  // namespace

const std::vector<FontAtlas::Range>& FontAtlas::coveredRanges() {
    static const std::vector<Range> ranges{
        {0x20, 0x7E},      // ASCII
        {0xA0, 0xFF},      // Latin-1
        {0x100, 0x17F},    // Latin Extended-A
        {0x2010, 0x2026},  // dashes, quotes, bullet, ellipsis
        {0x20AC, 0x20AC},  // euro
    };
    return ranges;
}

FontAtlas::~FontAtlas() = default;

std::shared_ptr<FontAtlas> FontAtlas::load(Engine& engine, const std::string& path) {
    const std::optional<std::filesystem::path> file = engine.resources().resolveAsset(path);
    if (!file) {
        return nullptr;
    }
    std::optional<std::vector<std::uint8_t>> bytes = engine.files().readBytes(*file);
    if (!bytes) {
        return nullptr;
    }
    std::string error;
    std::shared_ptr<FontAtlas> atlas = bake(std::move(*bytes), path, error);
    if (!atlas) {
        engine.log().error("font " + path + ": " + error);
    }
    return atlas;
}

std::shared_ptr<FontAtlas> FontAtlas::bake(std::vector<std::uint8_t> ttf, std::string path,
                                           std::string& error) {
    if (error = tableProblem(ttf); !error.empty()) {
        return nullptr;
    }
    std::shared_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->font_ = std::make_unique<Font>();
    Font& font = *atlas->font_;
    font.bytes = std::move(ttf);
    if (!stbtt_InitFont(&font.info, font.bytes.data(), 0)) {
        error = "its tables cannot be read";
        return nullptr;
    }
    font.scale = stbtt_ScaleForPixelHeight(&font.info, kBakeHeight);

    std::vector<stbtt_packedchar> packed;
    for (const Range& r : coveredRanges()) {
        packed.resize(packed.size() + (r.last - r.first + 1));
    }
    for (int height : kAtlasHeights) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kAtlasWidth) * height);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasWidth, height, 0, kPadding, nullptr)) {
            error = "out of memory while baking";
            return nullptr;
        }
        std::vector<stbtt_pack_range> ranges;
        std::size_t first = 0;
        for (const Range& r : coveredRanges()) {
            const int count = static_cast<int>(r.last - r.first + 1);
            ranges.push_back({kBakeHeight, static_cast<int>(r.first), nullptr, count, &packed[first], 0, 0});
            first += static_cast<std::size_t>(count);
        }
        const int fitted =
            stbtt_PackFontRanges(&pack, font.bytes.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pack);
        if (!fitted) {
            continue;
        }
        atlas->width_ = kAtlasWidth;
        atlas->height_ = height;
        atlas->pixels_ = std::move(pixels);
        break;
    }
    if (atlas->pixels_.empty()) {
        error = "its glyphs do not fit a picture of " + std::to_string(kAtlasWidth) + " × " +
                std::to_string(kAtlasHeights[std::size(kAtlasHeights) - 1]) + " pixels";
        return nullptr;
    }

    const glm::vec2 picture(static_cast<float>(atlas->width_), static_cast<float>(atlas->height_));
    for (const stbtt_packedchar& p : packed) {
        Glyph g;
        g.quad = {glm::vec2(p.xoff, -p.yoff2) / kBakeHeight,
                  glm::vec2(p.xoff2 - p.xoff, p.yoff2 - p.yoff) / kBakeHeight};
        g.uv = {glm::vec2(p.x0, p.y0) / picture, glm::vec2(p.x1 - p.x0, p.y1 - p.y0) / picture};
        g.advance = p.xadvance / kBakeHeight;
        atlas->glyphs_.push_back(g);
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font.info, &ascent, &descent, &lineGap);
    atlas->ascent_ = static_cast<float>(ascent) * font.scale / kBakeHeight;
    atlas->path_ = std::move(path);
    return atlas;
}

const FontAtlas::Glyph* FontAtlas::glyph(char32_t codePoint) const {
    std::size_t first = 0;
    for (const Range& r : coveredRanges()) {
        if (codePoint >= r.first && codePoint <= r.last) {
            return &glyphs_[first + (codePoint - r.first)];
        }
        first += r.last - r.first + 1;
    }
    return nullptr;
}

float FontAtlas::kerning(char32_t left, char32_t right) const {
    const int units =
        stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(units) * font_->scale / kBakeHeight;
}

}  // namespace engine
