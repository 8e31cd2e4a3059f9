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

// One sound started by a source: which source (its object path), which clip, at what game time.
struct SoundPlay {
    int voice;
    std::string source;
    std::string clip;
    double time;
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

    // Replacing the sink drops the old one, which silences it.
    void setSink(std::unique_ptr<AudioSink> sink) { sink_ = std::move(sink); }

    int openVoice() { return ++lastVoice_; }
    void play(int voice, const std::string& source, std::shared_ptr<const AudioClip> clip, float volume);
    void stop(int voice);

    // The most recent plays, oldest first; a long session keeps only the last kRecordLimit.
    static constexpr std::size_t kRecordLimit = 1000;
    const std::deque<SoundPlay>& played() const { return played_; }
    std::vector<SoundPlay> playedOn(int voice) const;

  private:
    Engine& engine_;
    std::unique_ptr<AudioSink> sink_;
    std::deque<SoundPlay> played_;
    int lastVoice_ = 0;
};

}  // namespace engine
