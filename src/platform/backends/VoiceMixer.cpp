/*
 * Sums the sounding voices into a 16-bit buffer, one device frame at a time. Starting a voice
 * fixes its step through the clip, and mixing reads an interpolated sample per channel, scales it,
 * adds it up and then advances the position. Volumes are clamped as they are set but multiplied
 * during mixing, so a bus or master change reaches voices already sounding.
 */
#include "platform/backends/VoiceMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace engine {

namespace {

float level(float volume) {
    // NaN needs its own case because clamp's comparisons would let it through into the sum.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// A pitch of 0 or less would stand still or run backwards; a hair above 0 is as low as it goes.
constexpr float kLowestPitch = 1.0f / 64.0f;
constexpr float kHighestPitch = 64.0f;

}  // namespace

void VoiceMixer::play(int voice, Clip clip, const VoicePlay& how) {
    // Stopping comes before the clip is checked, so playing an empty or null clip still silences
    // the voice.
    stop(voice);
    if (!clip || clip->frames() == 0 || clip->sampleRate() <= 0 || rate_ <= 0) {
        return;
    }
    VoicePlay kept = how;
    kept.volume = level(how.volume);
    kept.pitch = std::isnan(how.pitch) ? 1.0f : std::clamp(how.pitch, kLowestPitch, kHighestPitch);
    // At pitch 1, a 22050 Hz clip on a 44100 Hz device steps 0.5 clip frames per device frame.
    const double step = static_cast<double>(kept.pitch) * clip->sampleRate() / rate_;
    voices_.push_back({voice, std::move(clip), 0.0, step, kept});
}

void VoiceMixer::stop(int voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void VoiceMixer::setBusVolume(AudioBus bus, float volume) {
    busVolume_[static_cast<std::size_t>(bus)] = level(volume);
}

void VoiceMixer::setMasterVolume(float volume) {
    masterVolume_ = level(volume);
}

bool VoiceMixer::playing(int voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

float VoiceMixer::sampleOf(const Voice& v, std::size_t frame, std::size_t clipChannel) {
    const std::size_t frames = v.clip->frames();
    if (frame >= frames) {
        if (!v.how.loop) {
            return 0.0f;
        }
        // Interpolating from a loop's last frame asks for one past the end, which wraps to frame 0
        // and joins the ends smoothly.
        frame %= frames;
    }
    return v.clip->samples()[frame * static_cast<std::size_t>(v.clip->channels()) + clipChannel];
}

float VoiceMixer::sampleAt(const Voice& v, std::size_t channel) const {
    const auto clipChannels = static_cast<std::size_t>(v.clip->channels());
    const auto frame = static_cast<std::size_t>(v.next);
    // At position 2.25 this is 0.25: three quarters of frame 2 and a quarter of frame 3.
    const float between = static_cast<float>(v.next - static_cast<double>(frame));
    const auto at = [&](std::size_t clipChannel) {
        const float here = sampleOf(v, frame, clipChannel);
        return between == 0.0f ? here : here + (sampleOf(v, frame + 1, clipChannel) - here) * between;
    };
    if (clipChannels == static_cast<std::size_t>(channels_)) {
        return at(channel);
    }
    if (channels_ == 1) {
        float sum = 0.0f;
        for (std::size_t c = 0; c < clipChannels; ++c) {
            sum += at(c);
        }
        return sum / static_cast<float>(clipChannels);
    }
    // A device of more channels than the clip: its front left and right take the clip's, the rest
    // (the surround channels of a device that has them) stay silent.
    if (channel >= 2) {
        return 0.0f;
    }
    return at(std::min(channel, clipChannels - 1));
}

void VoiceMixer::mix(std::span<std::int16_t> out) {
    const std::size_t channels = static_cast<std::size_t>(channels_);
    std::fill(out.begin(), out.end(), std::int16_t{0});
    for (std::size_t at = 0; at + channels <= out.size(); at += channels) {
        for (std::size_t c = 0; c < channels; ++c) {
            float sum = 0.0f;
            for (const Voice& v : voices_) {
                if (v.next < static_cast<double>(v.clip->frames())) {
                    const float gain =
                        v.how.volume * busVolume_[static_cast<std::size_t>(v.how.bus)] * masterVolume_;
                    sum += sampleAt(v, c) * gain;
                }
            }
            // Clamped only after all voices are added, since converting an out-of-range float to
            // an integer is undefined.
            out[at + c] = static_cast<std::int16_t>(std::clamp(sum, -32768.0f, 32767.0f));
        }
        // Positions move only once every channel is written, so all channels of a frame hear the
        // same instant.
        for (Voice& v : voices_) {
            const auto frames = static_cast<double>(v.clip->frames());
            v.next += v.step;
            if (v.how.loop && v.next >= frames) {
                // A step can exceed the whole clip: in 4 frames, position 13 becomes 1.
                v.next = std::fmod(v.next, frames);
            }
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return v.next >= static_cast<double>(v.clip->frames()); });
}

}  // namespace engine
