#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/AudioSink.h"

namespace engine {

class AudioClip;

// Mixes the voices that play into the sound device's buffer, 16-bit samples interleaved in the
// device's channel count at its rate. Each voice reads its clip as the clip holds it, at the clip's own
// rate and channels: it steps through the clip by its pitch times the clip's rate over the device's,
// taking a sample between the two nearest frames, so that no clip is ever held a second time at the
// device's rate (the room's music would be four times its size). A mono clip sounds in the front two
// channels alike, a stereo one in a mono device as the mean of its two. A voice plays its clip once
// (or round and round when it loops), scaled by its volume, its bus's volume and the master volume,
// and ends. Playing on a voice that still sounds starts the new clip in its place, which is how a
// sound source cuts itself off. Nothing here locks: the owner guards it from the device's thread, and
// mixing allocates nothing, as it runs on that thread.
class VoiceMixer {
  public:
    using Clip = std::shared_ptr<const AudioClip>;

    VoiceMixer(int channels, int rate) : channels_(channels), rate_(rate) {}

    void play(int voice, Clip clip, const VoicePlay& how);
    void stop(int voice);
    void setBusVolume(AudioBus bus, float volume);
    void setMasterVolume(float volume);

    // Writes the next out.size() / channels frames of the mix, clipped to 16 bits; silence where no
    // voice plays. Voices that run out end.
    void mix(std::span<std::int16_t> out);

    int channels() const { return channels_; }
    int rate() const { return rate_; }
    bool playing(int voice) const;
    std::size_t voices() const { return voices_.size(); }

  private:
    struct Voice {
        int id;
        Clip clip;
        double next;  // in the clip's frames; between two frames unless the steps are whole
        double step;  // the clip's frames a device frame takes
        VoicePlay how;
    };
    // What the device's `channel` hears of the voice at its position, between its two nearest frames.
    float sampleAt(const Voice& v, std::size_t channel) const;
    // The clip's sample of `clipChannel` at whole frame `frame`; past the end the first again for a
    // loop, silence for a sound that ends.
    static float sampleOf(const Voice& v, std::size_t frame, std::size_t clipChannel);

    int channels_;
    int rate_;
    std::vector<Voice> voices_;
    std::array<float, 2> busVolume_{1.0f, 1.0f};
    float masterVolume_ = 1.0f;
};

}  // namespace engine
