/*
 * Drives engine::AudioSource and engine::AudioOutput with a fake sound device and checks both what
 * the device was told and what the engine remembers. The fake turns each call into one line of
 * text in a list that the fixture owns, so a test compares whole lists and also notices calls that
 * should not have come. It reports nothing back, so a sound can run out only by the engine's own
 * clock. Tests therefore move time in fixed steps and then ask the source whether it is still
 * playing.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "support/TestEngine.h"

using testing_support::TestEngine;

namespace {

// Stands in for the sound device: what each voice was told, in order.
class RecordingSink : public engine::AudioSink {
  public:
    explicit RecordingSink(std::vector<std::string>& events) : events_(events) {}
    void play(int voice, std::shared_ptr<const engine::AudioClip> clip,
              const engine::VoicePlay& how) override {
        // The cast drops the fraction of the percentage; the volumes used here, 0, 0.25 and 1, are
        // exact in a float and come out as 0, 25 and 100.
        std::string event = "play " + std::to_string(voice) + " " + clip->assetPath() + " " +
                            std::to_string(static_cast<int>(how.volume * 100));
        // Pitch, loop and bus are added only when they differ from a plain play, which keeps the
        // expected lines short. A pitch of 2 prints as "2.000000" and is cut to "2.00".
        if (how.pitch != 1.0f) {
            event += " pitch " + std::to_string(how.pitch).substr(0, 4);
        }
        if (how.loop) {
            event += " loop";
        }
        if (how.bus == engine::AudioBus::music) {
            event += " music";
        }
        events_.push_back(event);
    }
    void stop(int voice) override { events_.push_back("stop " + std::to_string(voice)); }
    void setBusVolume(engine::AudioBus bus, float volume) override {
        events_.push_back(std::string(bus == engine::AudioBus::music ? "music " : "effects ") +
                          std::to_string(static_cast<int>(volume * 100)));
    }
    void setMasterVolume(float volume) override {
        events_.push_back("master " + std::to_string(static_cast<int>(volume * 100)));
    }

  private:
    // Borrowed from the fixture, because the sink itself is handed over to the output.
    std::vector<std::string>& events_;
};

class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() {
        engine_->service<engine::AudioOutput>().setSink(std::make_unique<RecordingSink>(events_));
        events_.clear();  // the volumes a new sink is handed
    }

    // A silent clip of `seconds` at 100 frames a second.
    static std::shared_ptr<engine::AudioClip> clip(const std::string& path, double seconds) {
        // One channel of zero samples: 2.0 seconds gives 200 of them, 0.5 seconds gives 50.
        return std::make_shared<engine::AudioClip>(
            path, 1, 100, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 100)));
    }

    engine::AudioSource& source(const std::string& name) {
        // Makes a new "Room" on each call, so two sources in one test sit under two roots of the
        // same name, and their paths differ only in the last part.
        return engine_->createObject(name, &engine_->createObject("Room"))
            .addComponent<engine::AudioSource>();
    }

    std::vector<std::string> events_;  // outlives the engine, whose sources stop their voices as it ends
    TestEngine engine_;
};

TEST_F(AudioSourceTest, NewSoundCutsTheOneStillPlayingAndIsRecordedWithItsTime) {
    engine::AudioSource& fx = source("FX");
    // Moves the clock to 0.6 s before the first play, so that a recorded time cannot be right
    // merely by being zero.
    engine_.step(6, 0.1f);
    fx.setClip(clip("sounds/finish.wav", 2.0));
    fx.play();
    engine_.step(3, 0.1f);
    EXPECT_TRUE(fx.isPlaying());
    fx.setClip(clip("sounds/fault.wav", 0.5));
    fx.play();
    // One voice: the second play went to the same voice, which cuts off the first.
    EXPECT_EQ(events_, (std::vector<std::string>{"play 1 sounds/finish.wav 100", "stop 1",
                                                 "play 1 sounds/fault.wav 100"}));

    const std::vector<engine::SoundPlay> played = fx.played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].source, "Room/FX");
    EXPECT_EQ(played[0].clip, "sounds/finish.wav");
    EXPECT_NEAR(played[0].time, 0.6, 1e-6);
    EXPECT_EQ(played[1].clip, "sounds/fault.wav");
    EXPECT_NEAR(played[1].time, 0.9, 1e-6);

    // The second sound began at 0.9 s and lasts 0.5 s: four steps leave a tenth of a second to go.
    engine_.step(4, 0.1f);
    EXPECT_TRUE(fx.isPlaying());
    engine_.step(1, 0.1f);  // its half second has run out
    EXPECT_FALSE(fx.isPlaying());
}

TEST_F(AudioSourceTest, EachSourceHasItsOwnVoice) {
    engine::AudioSource& fx = source("FX");
    engine::AudioSource& music = source("Music");
    fx.setClip(clip("sounds/a.wav", 1.0));
    music.setClip(clip("sounds/b.wav", 1.0));
    fx.play();
    music.play();
    EXPECT_TRUE(fx.isPlaying());
    EXPECT_TRUE(music.isPlaying());
    // There is no stop between the two plays, so neither source cut the other off.
    EXPECT_EQ(events_, (std::vector<std::string>{"play 1 sounds/a.wav 100", "play 2 sounds/b.wav 100"}));
    // A source lists its own plays, while the output lists those of both sources.
    EXPECT_EQ(fx.played().size(), 1u);
    EXPECT_EQ(engine_->service<engine::AudioOutput>().played().size(), 2u);
}

TEST_F(AudioSourceTest, SoundEndsWithStopSwitchOffOrDestruction) {
    engine::AudioSource& fx = source("FX");
    // Ten seconds is far longer than the single step run below, so each "stop 1" in the list comes
    // from a call and not from the clip running out.
    fx.setClip(clip("sounds/a.wav", 10.0));
    fx.volume = 3.0f;  // clamped
    fx.play();
    fx.stop();
    EXPECT_FALSE(fx.isPlaying());
    // Sends nothing to the sink: the list at the end holds exactly one stop for each of the three
    // plays.
    fx.stop();  // nothing left to stop

    fx.play();
    fx.object().setActive(false);
    EXPECT_FALSE(fx.isPlaying());

    fx.object().setActive(true);
    // Switching the object on again does not bring the sound back; without this call the list
    // would lack its third play.
    fx.play();
    engine_->destroy(fx.object());
    engine_.step(1);
    EXPECT_EQ(events_,
              (std::vector<std::string>{"play 1 sounds/a.wav 100", "stop 1", "play 1 sounds/a.wav 100",
                                        "stop 1", "play 1 sounds/a.wav 100", "stop 1"}));
}

TEST_F(AudioSourceTest, PlayWithoutClipIsLoggedAndPlaysNothing) {
    engine::AudioSource& fx = source("FX");
    fx.play();
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_TRUE(events_.empty());
    const auto lines = engine_->log().take();
    // Exactly one line, so a play that fails is reported once, under the path of its object.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "'Room/FX': AudioSource has no clip to play");
}

TEST_F(AudioSourceTest, ConsoleSeesWhatASourcePlayed) {
    engine::AudioSource& fx = source("FX");
    fx.setClip(clip("sounds/a.wav", 1.0));
    fx.play();
    // Writing a field needs a context that can save references to objects. The play records hold
    // none, so a stub that writes null is enough.
    struct : engine::SaveContext {
        void writeObject(const engine::Object*, engine::Json& out) const override { out = nullptr; }
    } noObjects;
    engine::Json played;
    // Reads the records through the field table, by name, instead of calling played(). No step has
    // run, hence the time of 0.0.
    engine::AudioSource::fields().field("played")->write(fx, played, noObjects);
    EXPECT_EQ(played, engine::Json::parse(
                          R"([{"source": "Room/FX", "clip": "sounds/a.wav", "time": 0.0, "pitch": 1.0}])"));
}

// A pitch plays the clip faster, so it ends sooner; a loop never ends on its own; music goes to its
// own bus.
TEST_F(AudioSourceTest, PitchLoopAndBusTravelWithThePlay) {
    engine::AudioSource& fx = source("FX");
    fx.setClip(clip("sounds/fitted.wav", 1.0));
    fx.pitch = 2.0f;
    fx.play();
    fx.pitch = 1.0f;  // taken when the sound started
    // One second at pitch 2 lasts 0.5 s, so the sound is alive at 0.4 s and over at 0.6 s. Had the
    // later change to 1.0 counted, it would still be playing then.
    engine_.step(4, 0.1f);
    EXPECT_TRUE(fx.isPlaying());
    engine_.step(2, 0.1f);
    EXPECT_FALSE(fx.isPlaying());
    EXPECT_FLOAT_EQ(fx.played().back().pitch, 2.0f);

    engine::AudioSource& music = source("Music");
    music.setClip(clip("sounds/music.wav", 0.5));
    music.loop = true;
    music.music = true;
    music.play();
    // Three seconds, six times the length of the clip.
    engine_.step(30, 0.1f);
    EXPECT_TRUE(music.isPlaying());
    // No "stop 1" here although the first sound is over: a sound that runs out by itself sends no
    // stop to the sink.
    EXPECT_EQ(events_, (std::vector<std::string>{"play 1 sounds/fitted.wav 100 pitch 2.00",
                                                 "play 2 sounds/music.wav 100 loop music"}));
}

// The volumes are the output's to keep: a sink that comes later is handed them at once.
TEST_F(AudioSourceTest, TheOutputHandsItsVolumesToItsSink) {
    auto& output = engine_->service<engine::AudioOutput>();
    output.setMasterVolume(0.0f);
    output.setBusVolume(engine::AudioBus::music, 0.25f);
    EXPECT_EQ(events_, (std::vector<std::string>{"master 0", "music 25"}));
    events_.clear();
    output.setSink(std::make_unique<RecordingSink>(events_));
    // The effects bus was never set and is handed over at its full volume along with the two that
    // were.
    EXPECT_EQ(events_, (std::vector<std::string>{"effects 100", "music 25", "master 0"}));
}

TEST_F(AudioSourceTest, OutputKeepsOnlyTheLatestRecords) {
    engine::AudioSource& fx = source("FX");
    fx.setClip(clip("sounds/a.wav", 1.0));
    // Plays start at 0, 0.5, 1.0 s and so on. Five more than the limit push out those at 0 to 2.0
    // s, so the oldest one left is the sixth, at 2.5 s.
    for (std::size_t i = 0; i < engine::AudioOutput::kRecordLimit + 5; ++i) {
        fx.play();
        engine_.step(1, 0.5f);
    }
    const auto& played = engine_->service<engine::AudioOutput>().played();
    EXPECT_EQ(played.size(), engine::AudioOutput::kRecordLimit);
    EXPECT_NEAR(played.front().time, 2.5, 1e-6);  // the first five are gone
}

}  // namespace
