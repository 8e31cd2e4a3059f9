/*
 * Turns a TrueType font into one picture of glyphs and the measures that place them. loadFile
 * first tries the baked file beside the font and, outside the web build, packs the glyphs with
 * stb_truetype when that file is absent or refused. Both ways go through readFont, which fills
 * codePoints_ in ascending order; glyphs_ runs parallel to it, and glyph() depends on that. Quads,
 * advances, ascent and kerning are shares of the bake height, so a text multiplies them by its own
 * height. The picture may be released; pixels() makes it again on demand.
 */
#include "platform/backends/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/core/Engine.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"

namespace engine {

// info keeps a pointer into bytes, so bytes must stay unchanged for as long as info is used.
struct FontAtlas::Font {
    std::vector<std::uint8_t> bytes;  // stb_truetype reads from them for kerning
    stbtt_fontinfo info{};
    float scale = 0.0f;  // font units to atlas pixels
};

namespace {

constexpr int kAtlasWidth = 2048;
// The glyphs of the font the build cuts for the game's texts fit 512 rows, the whole font 768; the
// taller pictures are for fonts with larger glyphs. Each height tried costs a whole packing.
constexpr int kAtlasHeights[] = {512, 768, 1024, 2048, 4096};
// Pixels between glyphs, so that the smaller mipmap levels do not bleed one glyph into the next.
constexpr int kPadding = 4;

// Reads without a range check: the caller makes sure that `at + bytes` lies inside. The bytes 01
// 02 give 258.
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
    // The size is tested first because the call reads the header. The offset is 0 only for a file
    // that is a single font; a collection, whose fonts start further in, is refused too.
    if (b.size() < 12 || stbtt_GetFontOffsetForIndex(b.data(), 0) != 0) {
        return "not a TrueType or OpenType font";
    }
    // The header takes 12 bytes and each directory entry 16, so a font with 10 tables needs at
    // least 172 bytes before any table's data.
    const std::size_t tables = bigEndian(b, 4, 2);
    if (12 + tables * 16 > b.size()) {
        return "its table directory is cut off";
    }
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t entry = 12 + i * 16;
        // Held in 64 bits so that the sum below cannot wrap: in 32 bits, 0xFFFFFFF0 + 0x20 would
        // come out as 0x10 and pass.
        const std::uint64_t offset = bigEndian(b, entry + 8, 4);
        const std::uint64_t length = bigEndian(b, entry + 12, 4);
        if (offset + length > b.size()) {
            return "a table runs past the end of the file";
        }
    }
    return {};
}

// What a baked file starts with; the last byte is the layout's version, raised when the layout or the
// way glyphs are baked changes, so that a file baked the old way is baked again rather than misread.
constexpr char kBakedMagic[8] = {'t', 'o', 'y', 'f', 'o', 'n', 't', 2};

// FNV-1a over the TrueType bytes: a baked file names the font it was baked from by this, so that a font
// replaced beside an old baked file is not drawn with the old glyphs.
std::uint64_t checksum(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (std::uint8_t b : bytes) {
        hash = (hash ^ b) * 0x100000001b3u;
    }
    return hash;
}

// Numbers written little-endian whatever the machine, so that the file means the same everywhere.
class BakedWriter {
  public:
    // Lowest byte first: 0x0200 in 4 bytes is written as 00 02 00 00.
    void word(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    void number(float value) {
        std::uint32_t bits = 0;
        // The bit pattern is copied, not a rounded value, so a number reads back exactly and
        // fromBaked can compare the bake height with !=.
        std::memcpy(&bits, &value, sizeof bits);
        word(bits, 4);
    }
    void rect(const Rect& r) {
        for (float v : {r.min.x, r.min.y, r.size.x, r.size.y}) {
            number(v);
        }
    }
    void bytes(std::span<const std::uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
    std::vector<std::uint8_t> take() { return std::move(out_); }

  private:
    std::vector<std::uint8_t> out_;
};

// The counterpart of BakedWriter. Its reads do not check for the end, so the caller asks has() or
// left() first; at_ then never passes the size, and the subtractions below cannot wrap.
class BakedReader {
  public:
    explicit BakedReader(std::span<const std::uint8_t> in) : in_(in) {}

    bool has(std::size_t bytes) const { return in_.size() - at_ >= bytes; }
    std::size_t left() const { return in_.size() - at_; }
    std::uint64_t word(int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value |= std::uint64_t{in_[at_++]} << (8 * i);
        }
        return value;
    }
    float number() {
        const auto bits = static_cast<std::uint32_t>(word(4));
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // One statement for each number keeps the order in which BakedWriter::rect wrote them.
    Rect rect() {
        Rect r;
        r.min.x = number();
        r.min.y = number();
        r.size.x = number();
        r.size.y = number();
        return r;
    }

  private:
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
};

// magic, checksum, bake height, width, height, glyph count; then per glyph its quad, uv and advance.
constexpr std::size_t kBakedHeaderSize = sizeof kBakedMagic + 8 + 4 * 4;
// Four floats for the quad, four for the uv and one for the advance: 36 bytes.
constexpr std::size_t kBakedGlyphSize = 9 * 4;

}  // namespace

// The ranges must ascend without overlap, because readFont collects the code points in this order
// and glyph() searches them by halves. A baked file stores no code points, only glyphs in this
// order, so a change here also calls for a new version byte in kBakedMagic.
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
    return loadFile(engine, *file, path);
}

std::shared_ptr<FontAtlas> FontAtlas::loadFile(Engine& engine, const std::filesystem::path& file,
                                               std::string path) {
    std::optional<std::vector<std::uint8_t>> bytes = engine.files().readBytes(file);
    if (!bytes) {
        return nullptr;
    }
    std::string error;
    if (const std::filesystem::path baked = bakedPath(file); engine.files().exists(baked)) {
        if (auto bakedBytes = engine.files().readBytes(baked)) {
            // The font's bytes are moved in and are gone even when this fails, hence the second
            // read below. The path is copied, as bake() may still need it.
            if (auto atlas = fromBaked(std::move(*bytes), path, std::move(*bakedBytes), error)) {
                // Set only on an atlas that came from a baked file: pixels() takes it as the sign
                // that the picture can be read from there again. The engine must outlive the
                // atlas's use of it.
                atlas->engine_ = &engine;
                atlas->bakedFile_ = baked;
                return atlas;
            }
            engine.log().warning("font " + baked.string() + ": " + error + "; the font is baked again");
            if (bytes = engine.files().readBytes(file); !bytes) {
                return nullptr;
            }
        }
    }
#ifdef __EMSCRIPTEN__
    // The page's build bakes every font it packs, and the page leaves the baker out, which a phone
    // would download for nothing.
    engine.log().error("font " + file.string() + ": " +
                       (error.empty() ? "its glyphs were not baked" : error));
    return nullptr;
#else
    std::shared_ptr<FontAtlas> atlas = bake(std::move(*bytes), std::move(path), error);
    if (!atlas) {
        engine.log().error("font " + file.string() + ": " + error);
    }
    return atlas;
#endif
}

// The part that both ways of making an atlas share: checks the font, keeps its bytes for kerning,
// and fills codePoints_ and ascent_. On false the atlas is half filled and the callers drop it.
bool FontAtlas::readFont(std::vector<std::uint8_t> ttf, std::string& error) {
    if (error = tableProblem(ttf); !error.empty()) {
        return false;
    }
    font_ = std::make_unique<Font>();
    // The bytes move to their final place before stbtt_InitFont, which stores a pointer to them.
    font_->bytes = std::move(ttf);
    if (!stbtt_InitFont(&font_->info, font_->bytes.data(), 0)) {
        error = "its tables cannot be read";
        return false;
    }
    font_->scale = stbtt_ScaleForPixelHeight(&font_->info, kBakeHeight);
    for (const Range& r : coveredRanges()) {
        for (char32_t c = r.first; c <= r.last; ++c) {
            // Index 0 is the font's sign for a missing glyph. Such code points are left out, so
            // glyph() answers null for them.
            if (stbtt_FindGlyphIndex(&font_->info, static_cast<int>(c)) != 0) {
                codePoints_.push_back(c);
            }
        }
    }
    if (codePoints_.empty()) {
        error = "it has none of the letters the game draws";
        return false;
    }
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;
    stbtt_GetFontVMetrics(&font_->info, &ascent, &descent, &lineGap);
    // The scale is the bake height over ascent minus descent, so the bake height cancels out: an
    // ascent of 1500 and a descent of -500 give 1500 / 2000 = 0.75.
    ascent_ = static_cast<float>(ascent) * font_->scale / kBakeHeight;
    return true;
}

// Packs all glyphs into the lowest of the heights that holds them. Null, with the reason in
// `error`, when the font is refused, memory runs out or even the tallest is too small.
std::shared_ptr<FontAtlas> FontAtlas::bake(std::vector<std::uint8_t> ttf, std::string path,
                                           std::string& error) {
    std::shared_ptr<FontAtlas> atlas(new FontAtlas());
    if (!atlas->readFont(std::move(ttf), error)) {
        return nullptr;
    }
    const Font& font = *atlas->font_;

    // In the order of codePoints_, so that packed[i], and later glyphs_[i], belongs to
    // codePoints_[i].
    std::vector<int> codes(atlas->codePoints_.begin(), atlas->codePoints_.end());
    std::vector<stbtt_packedchar> packed(codes.size());
    for (int height : kAtlasHeights) {
        // One byte of coverage per pixel, so the first try takes 2048 × 512 = 1,048,576 bytes.
        // Each height starts with an empty picture, as a failed try may have drawn some glyphs.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kAtlasWidth) * height);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, pixels.data(), kAtlasWidth, height, 0, kPadding, nullptr)) {
            error = "out of memory while baking";
            return nullptr;
        }
        // The code points come from the array, so the first code stays 0. A positive size is
        // measured from ascent to descent, as in readFont, which keeps quads and kerning on one
        // scale. The packer sets the last two fields itself.
        stbtt_pack_range range{kBakeHeight, 0, codes.data(), static_cast<int>(codes.size()), packed.data(),
                               0,           0};
        const int fitted = stbtt_PackFontRanges(&pack, font.bytes.data(), 0, &range, 1);
        // Ended before the result is looked at, so that a failed try also frees the packer's
        // memory.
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
        // The packer's y runs down from the baseline and the quad's runs up, so the lower edge is
        // -yoff2. With yoff -30 and yoff2 6 the quad starts 6 pixels below the baseline and is 36
        // high, before the division.
        g.quad = {glm::vec2(p.xoff, -p.yoff2) / kBakeHeight,
                  glm::vec2(p.xoff2 - p.xoff, p.yoff2 - p.yoff) / kBakeHeight};
        // The uv keeps the picture's own direction, with y growing down the rows: x0 = 1024 in a
        // width of 2048 gives 0.5.
        g.uv = {glm::vec2(p.x0, p.y0) / picture, glm::vec2(p.x1 - p.x0, p.y1 - p.y0) / picture};
        g.advance = p.xadvance / kBakeHeight;
        atlas->glyphs_.push_back(g);
    }
    atlas->path_ = std::move(path);
    return atlas;
}

std::filesystem::path FontAtlas::bakedPath(const std::filesystem::path& font) {
    std::filesystem::path baked = font;
    return baked.replace_extension(".atlas");
}

// Writes what fromBaked reads, field by field in the same order; a change to one needs the same
// change in the other. It takes pixels_ as held, so it must be called before releasePixels().
std::vector<std::uint8_t> FontAtlas::baked() const {
    BakedWriter out;
    out.bytes(std::span(reinterpret_cast<const std::uint8_t*>(kBakedMagic), sizeof kBakedMagic));
    out.word(checksum(font_->bytes), 8);
    out.number(kBakeHeight);
    out.word(static_cast<std::uint32_t>(width_), 4);
    out.word(static_cast<std::uint32_t>(height_), 4);
    out.word(glyphs_.size(), 4);
    for (const Glyph& g : glyphs_) {
        out.rect(g.quad);
        out.rect(g.uv);
        out.number(g.advance);
    }
    out.bytes(pixels_);
    return out.take();
}

std::shared_ptr<FontAtlas> FontAtlas::fromBaked(std::vector<std::uint8_t> ttf, std::string path,
                                                std::vector<std::uint8_t> baked, std::string& error) {
    const std::uint64_t font = checksum(ttf);
    BakedReader in(baked);
    // The length is tested first, which covers memcmp and all the header's reads below.
    if (!in.has(kBakedHeaderSize) || std::memcmp(baked.data(), kBakedMagic, sizeof kBakedMagic) != 0) {
        error = "not a baked font of this version";
        return nullptr;
    }
    // Steps over the magic, already compared; the value is not needed.
    in.word(sizeof kBakedMagic);
    if (in.word(8) != font) {
        error = "baked from another font file";
        return nullptr;
    }
    std::shared_ptr<FontAtlas> atlas(new FontAtlas());
    // The font is parsed even though its glyphs are baked, for the code points, the ascent and the
    // kerning. It comes after the cheaper checks that can refuse the file.
    if (!atlas->readFont(std::move(ttf), error)) {
        return nullptr;
    }
    const float height = in.number();
    const auto width = static_cast<std::size_t>(in.word(4));
    const auto rows = static_cast<std::size_t>(in.word(4));
    const auto glyphs = static_cast<std::size_t>(in.word(4));
    // The remaining length must match exactly, which covers every read below. The limits are
    // tested before the product, so that it stays small: 300 glyphs with 2048 × 512 pixels need
    // 10,800 + 1,048,576 = 1,059,376 bytes.
    if (height != kBakeHeight || glyphs != atlas->codePoints_.size() || width == 0 || width > 4096 ||
        rows == 0 || rows > 4096 || in.left() != glyphs * kBakedGlyphSize + width * rows) {
        error = "its glyphs or picture do not match what is baked now";
        return nullptr;
    }
    for (std::size_t i = 0; i < glyphs; ++i) {
        Glyph g;
        g.quad = in.rect();
        g.uv = in.rect();
        g.advance = in.number();
        atlas->glyphs_.push_back(g);
    }
    // The picture is the rest of the file: its bytes stay where they were read.
    baked.erase(baked.begin(), baked.end() - static_cast<std::ptrdiff_t>(in.left()));
    // The reader looks into these bytes, so its left() was asked before the erase and it must not
    // be used any more.
    atlas->pixels_ = std::move(baked);
    atlas->width_ = static_cast<int>(width);
    atlas->height_ = static_cast<int>(rows);
    atlas->path_ = std::move(path);
    return atlas;
}

// Returns the picture held or makes it again, from the baked file if the atlas came from one and
// otherwise, or if that fails, from the font.
const std::vector<std::uint8_t>& FontAtlas::pixels() const {
    if (!pixels_.empty()) {
        return pixels_;
    }
    std::string error;
    std::shared_ptr<FontAtlas> again;
    if (engine_) {
        if (auto baked = engine_->files().readBytes(bakedFile_)) {
            // The font's bytes are copied here and below, since this atlas still needs its own for
            // kerning.
            again = fromBaked(font_->bytes, path_, std::move(*baked), error);
        }
    }
    if (!again) {
        again = bake(font_->bytes, path_, error);
    }
    // Only the picture is taken over. The glyphs' uv are shares of the old size, so a picture of
    // another size would not match them.
    if (again && again->width_ == width_ && again->height_ == height_) {
        pixels_ = std::move(again->pixels_);
    } else {
        if (engine_) {
            engine_->log().error("font " + bakedFile_.string() + ": its picture cannot be read again (" +
                                 (error.empty() ? "another size" : error) + "); its texts are not drawn");
        }
        // An empty picture of the full size keeps callers' sizes valid, and because the vector is
        // not empty, later calls return it without trying and logging again.
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    }
    return pixels_;
}

// Glyphs and kerning keep working without the picture. A reference got from pixels() earlier shows
// an empty vector after this, until pixels() is called again.
void FontAtlas::releasePixels() const {
    pixels_ = {};
}

// Null for a code point the font lacks or the covered ranges leave out. The pointer leads into
// glyphs_, so it must not outlive the atlas.
const FontAtlas::Glyph* FontAtlas::glyph(char32_t codePoint) const {
    const auto at = std::lower_bound(codePoints_.begin(), codePoints_.end(), codePoint);
    if (at == codePoints_.end() || *at != codePoint) {
        return nullptr;
    }
    return &glyphs_[static_cast<std::size_t>(at - codePoints_.begin())];
}

// Read from the font itself at each call, as the baked file holds no kerning. With ascent minus
// descent at 2000 units, a pair of -100 units gives -0.05 of the text's height.
float FontAtlas::kerning(char32_t left, char32_t right) const {
    const int units =
        stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(units) * font_->scale / kBakeHeight;
}

}  // namespace engine
