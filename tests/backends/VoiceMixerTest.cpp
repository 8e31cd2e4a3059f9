#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/backends/VoiceMixer.h"

namespace {

using engine::VoiceMixer;
using Samples = std::vector<std::int16_t>;

constexpr int kRate = 48000;

// A clip at the device's rate unless another is given.
VoiceMixer::Clip clip(Samples s, int channels = 1, int rate = kRate) {
    return std::make_shared<const engine::AudioClip>("sounds/test.wav", channels, rate, std::move(s));
}

Samples mix(VoiceMixer& mixer, std::size_t count) {
    Samples out(count, 12345);  // whatever the device left there is overwritten
    mixer.mix(out);
    return out;
}

TEST(VoiceMixer, AddsTheVoicesAtTheirVolumesAndClipsTheSum) {
    VoiceMixer mixer(1, kRate);
    mixer.play(1, clip({1000, 2000, 30000, -30000, 4}), {1.0f});
    mixer.play(2, clip({1000, 1000, 10000, -10000}), {0.5f});
    EXPECT_EQ(mix(mixer, 6), (Samples{1500, 2500, 32767, -32768, 4, 0}));
    EXPECT_EQ(mixer.voices(), 0u);
    EXPECT_EQ(mix(mixer, 2), (Samples{0, 0}));
}

TEST(VoiceMixer, PlaysOnFromWhereTheLastBufferStopped) {
    VoiceMixer mixer(2, kRate);
    mixer.play(1, clip({1, 2, 3, 4, 5, 6}, 2), {1.0f});
    EXPECT_EQ(mix(mixer, 4), (Samples{1, 2, 3, 4}));
    EXPECT_TRUE(mixer.playing(1));
    EXPECT_EQ(mix(mixer, 4), (Samples{5, 6, 0, 0}));
    EXPECT_FALSE(mixer.playing(1));
}

// One voice per sound source: a new sound on it replaces the one still playing.
TEST(VoiceMixer, ANewPlayOnAVoiceCutsOffItsSound) {
    VoiceMixer mixer(1, kRate);
    mixer.play(1, clip(Samples(100, 100)), {1.0f});
    mixer.play(2, clip(Samples(100, 10)), {1.0f});
    EXPECT_EQ(mix(mixer, 2), (Samples{110, 110}));
    mixer.play(1, clip({7, 7}), {1.0f});
    EXPECT_EQ(mix(mixer, 3), (Samples{17, 17, 10}));
    mixer.stop(2);
    EXPECT_EQ(mix(mixer, 1), (Samples{0}));
    EXPECT_EQ(mixer.voices(), 0u);
}

TEST(VoiceMixer, KeepsTheVolumeWithinZeroToOne) {
    const struct {
        float volume;
        std::int16_t heard;
    } cases[] = {{2.0f, 1000}, {-1.0f, 0}, {0.25f, 250}};
    for (const auto& c : cases) {
        VoiceMixer mixer(1, kRate);
        mixer.play(1, clip({1000}), {c.volume});
        EXPECT_EQ(mix(mixer, 1), (Samples{c.heard})) << c.volume;
    }
}

// An octave up takes every other frame, half way down a frame between two is heard between them.
TEST(VoiceMixer, PlaysAtItsPitchBetweenFrames) {
    VoiceMixer stereo(2, kRate);
    stereo.play(1, clip({0, 10, 100, 110, 200, 210, 300, 310}, 2), {1.0f, 2.0f});
    EXPECT_EQ(mix(stereo, 6), (Samples{0, 10, 200, 210, 0, 0}));
    EXPECT_FALSE(stereo.playing(1));

    VoiceMixer mono(1, kRate);
    mono.play(1, clip({0, 100, 200}), {1.0f, 0.5f});
    EXPECT_EQ(mix(mono, 7), (Samples{0, 50, 100, 150, 200, 100, 0}));
}

// A clip is read at its own rate and channels: a quarter of the device's rate lasts four times as many
// of its frames, heard between the clip's; a mono clip sounds in both channels, a stereo one on a mono
// device as the mean of its two; its pitch goes on top of the rates' ratio.
TEST(VoiceMixer, ReadsAClipAtItsOwnRateAndChannels) {
    VoiceMixer stereo(2, kRate);
    stereo.play(1, clip({0, 400}, 1, kRate / 4), {1.0f});
    EXPECT_EQ(mix(stereo, 18),
              (Samples{0, 0, 100, 100, 200, 200, 300, 300, 400, 400, 300, 300, 200, 200, 100, 100, 0, 0}));
    EXPECT_FALSE(stereo.playing(1));

    VoiceMixer mono(1, kRate);
    mono.play(1, clip({100, 300, -50, 50}, 2, kRate / 2), {1.0f, 2.0f});
    EXPECT_EQ(mix(mono, 3), (Samples{200, 0, 0}));

    VoiceMixer rounds(1, kRate);
    rounds.play(1, clip({0, 200, 400}, 1, kRate / 2), {1.0f, 1.0f, true});
    EXPECT_EQ(mix(rounds, 8), (Samples{0, 100, 200, 300, 400, 200, 0, 100}));
    EXPECT_TRUE(rounds.playing(1));
}

TEST(VoiceMixer, ALoopGoesRoundUntilStopped) {
    VoiceMixer mixer(1, kRate);
    mixer.play(1, clip({1, 2, 3}), {1.0f, 1.0f, true});
    EXPECT_EQ(mix(mixer, 7), (Samples{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_TRUE(mixer.playing(1));
    mixer.stop(1);
    EXPECT_EQ(mix(mixer, 2), (Samples{0, 0}));
}

// The music turns down apart from the effects, and the master takes everything to silence, also a
// sound that already plays.
TEST(VoiceMixer, BusAndMasterVolumesScaleWhatPlays) {
    VoiceMixer mixer(1, kRate);
    mixer.play(1, clip(Samples(6, 1000)), {1.0f});
    mixer.play(2, clip(Samples(6, 100)), {1.0f, 1.0f, false, engine::AudioBus::music});
    EXPECT_EQ(mix(mixer, 1), (Samples{1100}));
    mixer.setBusVolume(engine::AudioBus::music, 0.5f);
    EXPECT_EQ(mix(mixer, 1), (Samples{1050}));
    mixer.setBusVolume(engine::AudioBus::effects, 0.0f);
    EXPECT_EQ(mix(mixer, 1), (Samples{50}));
    mixer.setBusVolume(engine::AudioBus::effects, 1.0f);
    mixer.setMasterVolume(0.0f);
    EXPECT_EQ(mix(mixer, 2), (Samples{0, 0}));
    EXPECT_EQ(mixer.voices(), 2u);  // still playing, unheard
}

TEST(VoiceMixer, IgnoresEmptySounds) {
    VoiceMixer mixer(1, kRate);
    mixer.play(1, clip({}), {1.0f});
    mixer.play(2, nullptr, {1.0f});
    EXPECT_EQ(mixer.voices(), 0u);
}

}  // namespace
