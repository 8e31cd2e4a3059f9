#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSink.h"
#include "platform/core/Fields.h"

namespace engine {

class AudioClip;
class Engine;

// One sound started by a source: which source (its object path), which clip, at what game time and
// pitch.
struct SoundPlay {
    int voice;
    std::string source;
    std::string clip;
    double time;
    float pitch = 1.0f;
};

template <>
struct FieldCodec<SoundPlay> {
    static void write(const SoundPlay& play, Json& j, const SaveContext& c);
};

// The engine's sound output (Engine::service<AudioOutput>()). It keeps a record of every sound started,
// so that tests and the console can tell what was heard and when, and hands the sounds to a sink: the
// sound device of the window backend, none when headless.
class AudioOutput {
  public:
    explicit AudioOutput(Engine& engine) : engine_(engine) {}

    // Replacing the sink drops the old one, which silences it; the new one takes the volumes set.
    void setSink(std::unique_ptr<AudioSink> sink);

    int openVoice() { return ++lastVoice_; }
    void play(int voice, const std::string& source, std::shared_ptr<const AudioClip> clip,
              const VoicePlay& how);
    void stop(int voice);
    // Called by the window backend at the start of each frame: the sink's put-off work.
    void beginFrame();

    // 0..1. The master over everything: at 0 nothing reaches the speaker, also what already plays.
    void setMasterVolume(float volume);
    float masterVolume() const { return masterVolume_; }
    void setBusVolume(AudioBus bus, float volume);
    float busVolume(AudioBus bus) const { return bus == AudioBus::music ? musicVolume_ : effectsVolume_; }

    // The most recent plays, oldest first; a long session keeps only the last kRecordLimit.
    static constexpr std::size_t kRecordLimit = 1000;
    const std::deque<SoundPlay>& played() const { return played_; }
    std::vector<SoundPlay> playedOn(int voice) const;

  private:
    Engine& engine_;
    std::unique_ptr<AudioSink> sink_;
    std::deque<SoundPlay> played_;
    int lastVoice_ = 0;
    float masterVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace engine
