#include <gtest/gtest.h>

#include "platform/backends/VoiceMixer.h"

namespace {

using engine::VoiceMixer;
using Samples = std::vector<std::int16_t>;

VoiceMixer::Samples samples(Samples s) {
    return std::make_shared<const Samples>(std::move(s));
}

Samples mix(VoiceMixer& mixer, std::size_t count) {
    Samples out(count, 12345);  // whatever the device left there is overwritten
    mixer.mix(out);
    return out;
}

TEST(VoiceMixer, AddsTheVoicesAtTheirVolumesAndClipsTheSum) {
    VoiceMixer mixer(1);
    mixer.play(1, samples({1000, 2000, 30000, -30000, 4}), {1.0f});
    mixer.play(2, samples({1000, 1000, 10000, -10000}), {0.5f});
    EXPECT_EQ(mix(mixer, 6), (Samples{1500, 2500, 32767, -32768, 4, 0}));
    EXPECT_EQ(mixer.voices(), 0u);
    EXPECT_EQ(mix(mixer, 2), (Samples{0, 0}));
}

TEST(VoiceMixer, PlaysOnFromWhereTheLastBufferStopped) {
    VoiceMixer mixer(2);
    mixer.play(1, samples({1, 2, 3, 4, 5, 6}), {1.0f});
    EXPECT_EQ(mix(mixer, 4), (Samples{1, 2, 3, 4}));
    EXPECT_TRUE(mixer.playing(1));
    EXPECT_EQ(mix(mixer, 4), (Samples{5, 6, 0, 0}));
    EXPECT_FALSE(mixer.playing(1));
}

// One voice per sound source: a new sound on it replaces the one still playing.
TEST(VoiceMixer, ANewPlayOnAVoiceCutsOffItsSound) {
    VoiceMixer mixer(1);
    mixer.play(1, samples(Samples(100, 100)), {1.0f});
    mixer.play(2, samples(Samples(100, 10)), {1.0f});
    EXPECT_EQ(mix(mixer, 2), (Samples{110, 110}));
    mixer.play(1, samples({7, 7}), {1.0f});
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
        VoiceMixer mixer(1);
        mixer.play(1, samples({1000}), {c.volume});
        EXPECT_EQ(mix(mixer, 1), (Samples{c.heard})) << c.volume;
    }
}

// An octave up takes every other frame, half way down a frame between two is heard between them.
TEST(VoiceMixer, PlaysAtItsPitchBetweenFrames) {
    VoiceMixer stereo(2);
    stereo.play(1, samples({0, 10, 100, 110, 200, 210, 300, 310}), {1.0f, 2.0f});
    EXPECT_EQ(mix(stereo, 6), (Samples{0, 10, 200, 210, 0, 0}));
    EXPECT_FALSE(stereo.playing(1));

    VoiceMixer mono(1);
    mono.play(1, samples({0, 100, 200}), {1.0f, 0.5f});
    EXPECT_EQ(mix(mono, 7), (Samples{0, 50, 100, 150, 200, 100, 0}));
}

TEST(VoiceMixer, ALoopGoesRoundUntilStopped) {
    VoiceMixer mixer(1);
    mixer.play(1, samples({1, 2, 3}), {1.0f, 1.0f, true});
    EXPECT_EQ(mix(mixer, 7), (Samples{1, 2, 3, 1, 2, 3, 1}));
    EXPECT_TRUE(mixer.playing(1));
    mixer.stop(1);
    EXPECT_EQ(mix(mixer, 2), (Samples{0, 0}));
}

// The music turns down apart from the effects, and the master takes everything to silence, also a
// sound that already plays.
TEST(VoiceMixer, BusAndMasterVolumesScaleWhatPlays) {
    VoiceMixer mixer(1);
    mixer.play(1, samples(Samples(6, 1000)), {1.0f});
    mixer.play(2, samples(Samples(6, 100)), {1.0f, 1.0f, false, engine::AudioBus::music});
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
    VoiceMixer mixer(1);
    mixer.play(1, samples({}), {1.0f});
    mixer.play(2, nullptr, {1.0f});
    EXPECT_EQ(mixer.voices(), 0u);
}

}  // namespace
