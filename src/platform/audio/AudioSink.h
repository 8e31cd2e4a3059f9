#pragma once

#include <memory>

namespace engine {

class AudioClip;

// Where sounds are heard: the window backend's sound device. Every sound source plays on a voice of its
// own, so playing on a voice cuts off whatever that voice still played. Voice numbers are never reused.
class AudioSink {
  public:
    virtual ~AudioSink() = default;
    // `volume` is 0..1.
    virtual void play(int voice, std::shared_ptr<const AudioClip> clip, float volume) = 0;
    virtual void stop(int voice) = 0;
};

}  // namespace engine
