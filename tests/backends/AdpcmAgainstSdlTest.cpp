/*
 * Builds a WAV file of random IMA ADPCM blocks in memory, decodes it with both AudioClip and SDL,
 * and expects identical samples. Mono and stereo run in turn, drawing from one generator with a
 * fixed seed, so a failure repeats with the same bytes.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavBytes.h"

namespace {

// The web page's sounds are IMA ADPCM: the engine's decoder must hear in them exactly what SDL's own,
// written apart from ours, hears. Any bytes make blocks of it, so random ones reach the clamps at
// both ends of the sample range and of the step table.
TEST(AdpcmAgainstSdl, DecodesRandomBlocksAsSdlDoes) {
    std::mt19937 random(7);
    for (const std::uint16_t channels : {1, 2}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        constexpr std::uint16_t kAlign = 256;
        constexpr std::size_t kBlocks = 6;
        std::vector<std::uint8_t> data;
        for (std::size_t block = 0; block < kBlocks; ++block) {
            // A block opens with four bytes per channel: the first sample, low byte first, then
            // the step index and a zero. The remainder by 89 keeps the index within the step
            // table, 0 to 88.
            for (std::uint16_t c = 0; c < channels; ++c) {
                const auto first = static_cast<std::uint16_t>(random());
                data.insert(data.end(),
                            {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(first >> 8),
                             static_cast<std::uint8_t>(random() % 89), 0});
            }
            for (std::size_t i = 4u * channels; i < kAlign; ++i) {
                data.push_back(static_cast<std::uint8_t>(random()));
            }
        }
        // Every byte after the headers holds two 4-bit codes, and the header gives one more
        // sample. Mono has (256 - 4) * 2 + 1 = 505 frames a block, stereo (256 - 8) * 2 / 2 + 1 =
        // 249.
        const std::size_t blockFrames = (kAlign - 4u * channels) * 2 / channels + 1;
        const auto frames = static_cast<std::uint32_t>(kBlocks * blockFrames);
        const std::vector<std::uint8_t> file = WavBytes()
                                                   .header()
                                                   .adpcmFmt(channels, 22050, kAlign)
                                                   .chunk("fact", WavBytes().u32(frames).done())
                                                   .chunk("data", data)
                                                   .done();

        std::string error;
        const auto ours = engine::AudioClip::fromWav(file, "sounds/random.wav", error);
        ASSERT_NE(ours, nullptr) << error;

        SDL_AudioSpec decoded{};
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        // The 1 makes SDL close the memory stream itself, even when loading fails.
        ASSERT_NE(SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, &decoded,
                                 &buffer, &length),
                  nullptr)
            << SDL_GetError();
        // SDL gives the length in bytes, two to a sample. The samples are copied out because the
        // buffer is gone after SDL_FreeWAV.
        std::vector<std::int16_t> theirs(length / 2);
        std::memcpy(theirs.data(), buffer, theirs.size() * 2);
        SDL_FreeWAV(buffer);

        EXPECT_EQ(decoded.format, AUDIO_S16SYS);
        EXPECT_EQ(decoded.channels, channels);
        EXPECT_EQ(ours->frames(), frames);
        // Comparing whole vectors also catches a differing sample count.
        EXPECT_EQ(ours->samples(), theirs);
    }
}

}  // namespace
