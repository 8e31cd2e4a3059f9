#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/AudioSink.h"

namespace engine {

// Mixes the voices that play into the sound device's buffer. Samples are 16-bit, interleaved in the
// device's channel count and already at its rate; a voice plays its samples once (or round and round
// when it loops), at its pitch, scaled by its volume, its bus's volume and the master volume, and
// ends. Playing on a voice that still sounds starts the new samples in its place, which is how a
// sound source cuts itself off. Nothing here locks: the owner guards it from the device's thread, and
// mixing allocates nothing, as it runs on that thread.
class VoiceMixer {
  public:
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;

    explicit VoiceMixer(int channels) : channels_(channels) {}

    void play(int voice, Samples samples, const VoicePlay& how);
    void stop(int voice);
    void setBusVolume(AudioBus bus, float volume);
    void setMasterVolume(float volume);

    // Writes the next out.size() / channels frames of the mix, clipped to 16 bits; silence where no
    // voice plays. Voices that run out end.
    void mix(std::span<std::int16_t> out);

    int channels() const { return channels_; }
    bool playing(int voice) const;
    std::size_t voices() const { return voices_.size(); }

  private:
    struct Voice {
        int id;
        Samples samples;
        double next;  // in frames; between two frames when the pitch is not 1
        VoicePlay how;
    };
    // The voice's sample of `channel` at its position, between its two nearest frames.
    float sampleAt(const Voice& v, std::size_t channel) const;

    int channels_;
    std::vector<Voice> voices_;
    std::array<float, 2> busVolume_{1.0f, 1.0f};
    float masterVolume_ = 1.0f;
};

}  // namespace engine
