/*
 * Builds small WAV files byte by byte and checks what engine::AudioClip makes of them, first from
 * memory and then through the engine's asset loading. The in-memory tests go through parse(),
 * which returns a clip or null and leaves the reason in a string. Accepted files are checked down
 * to sample values and frame counts. Refused ones sit in tables that pair the bytes with a piece
 * of the expected message, so rewording a parser message means changing these tables too. The last
 * test writes real files and reads the engine's log.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "WavBytes.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "support/TestEngine.h"

using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

constexpr std::uint16_t kPcm = 1;

// The path is only a label here, as the bytes come from memory; the clip hands it back as its
// assetPath().
std::shared_ptr<engine::AudioClip> parse(const std::vector<std::uint8_t>& bytes, std::string& error) {
    return engine::AudioClip::fromWav(bytes, "sounds/test.wav", error);
}

TEST(AudioClipTest, ReadsEightAndSixteenBitPcm) {
    std::string error;
    // Each 8-bit sample is moved down by 128 and scaled by 256, so 255 becomes 127 * 256 = 32512
    // and full positive scale is never quite reached.
    auto mono8 = parse(WavBytes().header().fmt(kPcm, 1, 8000, 8).chunk("data", {0, 128, 255}).done(), error);
    ASSERT_NE(mono8, nullptr) << error;
    EXPECT_EQ(mono8->channels(), 1);
    EXPECT_EQ(mono8->sampleRate(), 8000);
    // 8-bit samples are unsigned around 128.
    EXPECT_EQ(mono8->samples(), (std::vector<std::int16_t>{-32768, 0, 32512}));
    EXPECT_EQ(mono8->frames(), 3u);
    EXPECT_EQ(mono8->assetPath(), "sounds/test.wav");

    // Unknown chunks are skipped, the data may come first, and the pad byte after an odd chunk is kept
    // out of the samples.
    auto stereo16 = parse(WavBytes()
                              .header()
                              .chunk("LIST", {'a', 'b', 'c'})
                              .chunk("data", {0x01, 0x00, 0xff, 0xff, 0x00, 0x80, 0xff, 0x7f})
                              .fmt(kPcm, 2, 44100, 16)
                              .done(),
                          error);
    // The eight data bytes are little-endian pairs, left and right in turn: 01 00 is 1, ff ff is
    // -1, 00 80 is -32768 and ff 7f is 32767. Two channels of two bytes make four bytes a frame,
    // hence two frames.
    ASSERT_NE(stereo16, nullptr) << error;
    EXPECT_EQ(stereo16->channels(), 2);
    EXPECT_EQ(stereo16->samples(), (std::vector<std::int16_t>{1, -1, -32768, 32767}));
    EXPECT_EQ(stereo16->frames(), 2u);
    EXPECT_DOUBLE_EQ(stereo16->duration(), 2.0 / 44100);

    // Writers often leave out the pad byte of an odd last chunk.
    std::vector<std::uint8_t> unpadded =
        WavBytes().header().fmt(kPcm, 1, 11025, 8).chunk("data", {1, 2, 3}).done();
    // Three data bytes are an odd count, so the last byte of the built file is the pad; dropping
    // it leaves 47 bytes.
    unpadded.pop_back();
    // The RIFF size leaves out its own tag and size field, 8 bytes together, so the 47-byte file
    // must state 39. With the size of the padded file it would be refused as truncated.
    auto short8 = parse(WavBytes().raw(unpadded).done(static_cast<std::int64_t>(unpadded.size()) - 8), error);
    ASSERT_NE(short8, nullptr) << error;
    EXPECT_EQ(short8->frames(), 3u);
}

TEST(AudioClipTest, RefusesOtherFormatsAndSizesThatLie) {
    // Returns a new builder at each call, so no case adds to another's bytes. The header takes 12
    // bytes and the fmt chunk 24, which is why the next chunk is reported at byte 36; a data chunk
    // of two bytes then ends at 46.
    const auto good = [] { return WavBytes().header().fmt(kPcm, 1, 8000, 16); };
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"empty", {}, "not a RIFF/WAVE file"},
        {"not RIFF", WavBytes().text("RIFX").u32(4).text("WAVE").done(), "not a RIFF/WAVE file"},
        {"not WAVE", WavBytes().text("RIFF").u32(4).text("AVI ").done(), "not a RIFF/WAVE file"},
        {"RIFF size past the end", good().chunk("data", {0, 0}).done(1000),
         "truncated: the RIFF header promises 1008"},
        {"chunk size past the end", good().text("data").u32(100).raw({0, 0}).done(),
         "chunk 'data' at byte 36 claims 100 bytes, only 2 follow"},
        {"chunk size near 4 GiB", good().text("data").u32(0xffffffff).raw({0, 0}).done(),
         "claims 4294967295 bytes"},
        {"cut chunk header", good().chunk("data", {0, 0}).raw({'L', 'I'}).done(),
         "truncated chunk header at byte 46"},
        {"short fmt", WavBytes().header().chunk("fmt ", {1, 0, 1, 0}).done(), "the fmt chunk is 4 bytes"},
        {"float samples", WavBytes().header().fmt(3, 1, 8000, 32).chunk("data", {0, 0, 0, 0}).done(),
         "format tag 3 is neither PCM (1) nor IMA ADPCM (17)"},
        {"extensible", WavBytes().header().fmt(0xfffe, 2, 8000, 16).done(),
         "format tag 65534 is neither PCM"},
        {"24-bit", WavBytes().header().fmt(kPcm, 1, 8000, 24).done(), "24 bits per sample"},
        {"six channels", WavBytes().header().fmt(kPcm, 6, 8000, 16).done(), "6 channels"},
        {"no rate", WavBytes().header().fmt(kPcm, 1, 0, 16).done(), "sample rate 0 is out of range"},
        {"wrong block align",
         WavBytes().header().text("fmt ").u32(16).u16(kPcm).u16(2).u32(8000).u32(32000).u16(2).u16(16).done(),
         "block align 2 does not match 2 channels of 16 bits"},
        {"no data", good().done(), "no data chunk"},
        {"no fmt", WavBytes().header().chunk("data", {0, 0}).done(), "no fmt chunk"},
        {"two fmt", good().fmt(kPcm, 1, 8000, 16).chunk("data", {0, 0}).done(), "a second fmt chunk"},
        {"half a frame", good().chunk("data", {0, 0, 0}).done(), "holds 3 bytes, not whole frames of 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh string for each case, so that a message left by an earlier one cannot satisfy
        // the search below.
        std::string error;
        EXPECT_EQ(parse(c.bytes, error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// A mono block of IMA ADPCM: its first sample whole, then two samples a byte (low nibble first).
std::vector<std::uint8_t> adpcmBlock(std::int16_t first, std::uint8_t index,
                                     std::vector<std::uint8_t> nibbles) {
    // The block header is four bytes: the sample with its low byte first, the step index and a
    // zero. For -2000, which is 0xf830, the sample bytes are 30 f8.
    std::vector<std::uint8_t> block{static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first >> 8),
                                    index, 0};
    block.insert(block.end(), nibbles.begin(), nibbles.end());
    return block;
}

TEST(AudioClipTest, DecodesImaAdpcmBlocksUpToTheFramesItsFactChunkCounts) {
    // Two blocks of 12 bytes (17 frames each); the fact chunk keeps 20 of their 34 frames. Nibble 7
    // climbs by the whole step and more, nibble 15 falls as far, 0 and 8 barely move: the second
    // block starts again from its own header.
    std::vector<std::uint8_t> data = adpcmBlock(1000, 0, {0x77, 0x77, 0x00, 0x00, 0x88, 0x88, 0x00, 0x00});
    const auto second = adpcmBlock(-2000, 40, {0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00});
    data.insert(data.end(), second.begin(), second.end());
    std::string error;
    auto clip = parse(
        WavBytes().header().adpcmFmt(1, 8000, 12).chunk("fact", {20, 0, 0, 0}).chunk("data", data).done(),
        error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 8000);
    // The fact count cuts inside the second block: all 17 frames of the first are kept and 3 of
    // the second. The test stops here on a mismatch, since the checks below index up to frame 19.
    ASSERT_EQ(clip->frames(), 20u);
    const auto& s = clip->samples();
    EXPECT_EQ(s[0], 1000);
    // Frames 1 to 4 come from the two 0x77 bytes, so the signal is still climbing at frame 4.
    EXPECT_GT(s[4], s[1]);
    EXPECT_GT(s[1], s[0]);
    // Frame 17 is the first of the second block and is taken whole from its header, whatever value
    // the first block ended on.
    EXPECT_EQ(s[17], -2000);
    EXPECT_LT(s[18], s[17]);
    EXPECT_LT(s[19], s[18]);

    // Without a fact chunk every frame of every block counts.
    clip = parse(WavBytes().header().adpcmFmt(1, 8000, 12).chunk("data", data).done(), error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->frames(), 34u);
}

TEST(AudioClipTest, RefusesImaAdpcmThatDoesNotAddUp) {
    // Four header bytes and four bytes of nibbles: 8 bytes holding 1 + 4 * 2 = 9 frames.
    const std::vector<std::uint8_t> block = adpcmBlock(0, 0, {0, 0, 0, 0});
    // Writes the 20-byte fmt chunk field by field, so that block align, bits and frames per block
    // can contradict each other. The 2 before the frame count is the size of the extension that
    // holds it.
    const auto fmt = [](std::uint16_t channels, std::uint16_t align, std::uint16_t bits,
                        std::uint16_t frames) {
        return WavBytes()
            .header()
            .text("fmt ")
            .u32(20)
            .u16(17)
            .u16(channels)
            .u32(8000)
            .u32(4000)
            .u16(align)
            .u16(bits)
            .u16(2)
            .u16(frames);
    };
    // Each channel needs a 4-byte header and then nibbles in 4-byte groups. Mono align 4 leaves no
    // room for nibbles, and stereo align 10 leaves 2 bytes after the headers where a group for
    // both channels takes 8. The 14-byte data is one whole block of 8 and a rest of 6, a header
    // and half a group. The step index follows the two sample bytes, so a bad one in the first
    // block is at byte 2.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"three bits", fmt(1, 8, 3, 9).chunk("data", block).done(), "IMA ADPCM of 3 bits a sample"},
        {"block of a header alone", fmt(1, 4, 4, 1).chunk("data", {0, 0, 0, 0}).done(),
         "block align 4 is not"},
        {"block of a broken group", fmt(2, 10, 4, 2).chunk("data", {}).done(), "block align 10 is not"},
        {"frames that do not fit the block", fmt(1, 8, 4, 10).chunk("data", block).done(),
         "blocks of 10 frames; block align 8 holds 9"},
        {"step index past the table",
         WavBytes().header().adpcmFmt(1, 8000, 8).chunk("data", adpcmBlock(0, 89, {0, 0, 0, 0})).done(),
         "step index 89 at byte 2 of the data is past 88"},
        {"block cut inside a group",
         WavBytes()
             .header()
             .adpcmFmt(1, 8000, 8)
             .chunk("data", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})
             .done(),
         "block at byte 8 of the data is cut off at 6 bytes"},
        {"fact past the data",
         WavBytes().header().adpcmFmt(1, 8000, 8).chunk("fact", {10, 0, 0, 0}).chunk("data", block).done(),
         "the fact chunk promises 10 frames, the data holds 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(parse(c.bytes, error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(AudioClipTest, LoadsFromTheAssetsAndLogsWhatIsWrong) {
    TempDir assets;
    std::filesystem::create_directories(assets.path() / "sounds");
    const auto writeFile = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the engine looks for them.
        std::ofstream(assets.path() / "sounds" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    writeFile("pop.wav", WavBytes().header().fmt(kPcm, 1, 8000, 16).chunk("data", {0, 1, 2, 3}).done());
    writeFile("broken.wav", WavBytes().header().fmt(kPcm, 1, 8000, 16).done());
    TestEngine engine(assets.path());

    auto pop = engine->loadAsset<engine::AudioClip>("sounds/pop.wav");
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->assetPath(), "sounds/pop.wav");
    // Loading the same path again gives the same clip object, not a second decoded copy.
    EXPECT_EQ(engine->loadAsset<engine::AudioClip>("sounds/pop.wav"), pop);

    EXPECT_EQ(engine->loadAsset<engine::AudioClip>("sounds/broken.wav"), nullptr);
    EXPECT_EQ(engine->loadAsset<engine::AudioClip>("sounds/missing.wav"), nullptr);
    EXPECT_EQ(engine->loadAsset<engine::AudioClip>("../outside.wav"), nullptr);
    const auto lines = engine->log().take();
    // Each failed load leaves exactly one line and the good loads none, so the lines stand in the
    // order of the three calls above.
    ASSERT_EQ(lines.size(), 3u);
    // The logged text is the asset path followed by the parser's own message.
    EXPECT_EQ(lines[0].text, "sounds/broken.wav: no data chunk");
    EXPECT_NE(lines[1].text.find("missing.wav"), std::string::npos) << lines[1].text;
    EXPECT_NE(lines[2].text.find("outside.wav"), std::string::npos) << lines[2].text;
}

}  // namespace
