#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "ScopedEnv.h"
#include "platform/audio/AudioClip.h"
#include "platform/backends/SdlAudioSink.h"
#include "platform/core/Log.h"
#include "support/TestEngine.h"

namespace {

using engine::AudioClip;
using engine::SdlAudioSink;

// A 440 Hz tone at a rate and channel count that the device does not use, so that the mixer must read
// it at its own.
std::shared_ptr<const AudioClip> tone(int rate, float seconds, std::int16_t amplitude) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(static_cast<float>(rate) * seconds));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(amplitude *
                                               std::sin(2.0 * M_PI * 440.0 * static_cast<double>(i) / rate));
    }
    return std::make_shared<AudioClip>("sounds/tone.wav", 1, rate, std::move(samples));
}

std::vector<std::int16_t> samplesIn(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

TEST(SdlAudioSink, WritesTheSoundToTheDeviceAtTheDevicesRate) {
    testing_support::TempDir dir;
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", (dir / "out.raw").string());
    engine::Log log;
    log.setEcho(false);
    int rate = 0;
    {
        SdlAudioSink sink(log);
        // Nothing has played, so no device is open yet: stopping a voice must not need one.
        sink.stop(1);
        EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
        // The first sound opens the device at the start of the next frame, so that the frame that
        // asked for it is not held back.
        const auto clip = tone(22050, 0.15f, 20000);
        sink.play(1, clip, {0.5f});
        EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
        sink.beginFrame();
        ASSERT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
        EXPECT_TRUE(sink.mixer().playing(1));
        EXPECT_EQ(sink.channels(), 2);
        rate = sink.sampleRate();
        SDL_Delay(400);  // the disk device writes in real time
    }
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
    const std::vector<std::int16_t> written = samplesIn(dir / "out.raw");
    std::size_t sounding = 0;
    int loudest = 0;
    for (std::int16_t s : written) {
        sounding += s != 0;
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    // Both channels of 0.15 s at the device's rate, give or take the tone's crossings of zero.
    const double expected = 0.15 * rate * 2;
    EXPECT_GT(static_cast<double>(sounding), expected * 0.8);
    EXPECT_LT(static_cast<double>(sounding), expected * 1.1);
    EXPECT_NEAR(loudest, 10000, 600);  // half of the tone's amplitude
    EXPECT_TRUE(log.pending().empty());
}

// Once the device is open a sound starts at once; one that waits for it to open is cut off by a stop
// or a later play on its voice, as a sound that had started would be.
TEST(SdlAudioSink, StartsASoundAtOnceOnAnOpenDeviceAndAWaitingOneAsItsVoiceWasLastAsked) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    engine::Log log;
    log.setEcho(false);
    SdlAudioSink sink(log);
    sink.play(2, tone(11025, 0.5f, 20000), {0.5f});
    sink.stop(2);
    sink.play(3, tone(11025, 0.5f, 20000), {0.5f});
    sink.play(3, tone(8000, 0.5f, 20000), {0.5f, 1.0f, true});
    EXPECT_FALSE(sink.mixer().playing(3));
    sink.beginFrame();
    EXPECT_FALSE(sink.mixer().playing(2));
    EXPECT_TRUE(sink.mixer().playing(3));
    EXPECT_EQ(sink.mixer().voices(), 1u);  // the second play of 3 replaced its first

    const auto heard = tone(22050, 0.5f, 20000);
    sink.play(1, heard, {0.5f});
    EXPECT_TRUE(sink.mixer().playing(1));
    sink.stop(1);
    EXPECT_FALSE(sink.mixer().playing(1));
    sink.play(1, heard, {0.5f});
    EXPECT_TRUE(sink.mixer().playing(1));
    EXPECT_TRUE(log.pending().empty());
}

TEST(SdlAudioSink, GivesTheReasonWhenNoDeviceOpens) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    engine::Log log;
    log.setEcho(false);
    SdlAudioSink sink(log);
    std::string error;
    EXPECT_FALSE(sink.open(error));
    EXPECT_FALSE(error.empty());
}

TEST(SdlAudioSink, PlaysSilentlyAndWarnsOnceWhenNoDeviceOpens) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    engine::Log log;
    log.setEcho(false);
    SdlAudioSink sink(log);
    sink.play(1, tone(22050, 0.05f, 20000), {0.5f});
    sink.beginFrame();
    sink.play(2, tone(22050, 0.05f, 20000), {0.5f});
    sink.beginFrame();
    sink.stop(2);
    ASSERT_EQ(log.pending().size(), 1u);
    EXPECT_NE(log.pending().front().text.find("no sound device"), std::string::npos);
}

}  // namespace
