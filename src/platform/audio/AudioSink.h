#pragma once

#include <memory>

namespace engine {

class AudioClip;

// The two groups of voices that the player can turn down apart: the effects and the music.
enum class AudioBus { effects, music };

// How a voice plays its clip.
struct VoicePlay {
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // 2 plays an octave up and twice as fast
    bool loop = false;    // from the start again at the end, until stopped
    AudioBus bus = AudioBus::effects;
};

// Where sounds are heard: the window backend's sound device. Every sound source plays on a voice of its
// own, so playing on a voice cuts off whatever that voice still played. Voice numbers are never reused.
class AudioSink {
  public:
    virtual ~AudioSink() = default;
    virtual void play(int voice, std::shared_ptr<const AudioClip> clip, const VoicePlay& how) = 0;
    virtual void stop(int voice) = 0;
    // 0..1, over the voices of a bus, and the master over everything, from the next mixed sample on:
    // also what already plays turns down.
    virtual void setBusVolume(AudioBus bus, float volume) = 0;
    virtual void setMasterVolume(float volume) = 0;
    // At the start of each frame: work a play of the frame before put off (opening the device at the
    // first sound), so that the frame that asked is not held back by it.
    virtual void beginFrame() {}
};

}  // namespace engine
