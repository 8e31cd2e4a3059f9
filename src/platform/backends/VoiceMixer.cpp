#include "platform/backends/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float level(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

// A pitch of 0 or less would stand still or run backwards; a hair above 0 is as low as it goes.
constexpr float kLowestPitch = 1.0f / 64.0f;
constexpr float kHighestPitch = 64.0f;

}  // namespace

void VoiceMixer::play(int voice, Samples samples, const VoicePlay& how) {
    stop(voice);
    if (!samples || samples->size() < static_cast<std::size_t>(channels_)) {
        return;
    }
    VoicePlay kept = how;
    kept.volume = level(how.volume);
    kept.pitch = std::isnan(how.pitch) ? 1.0f : std::clamp(how.pitch, kLowestPitch, kHighestPitch);
    voices_.push_back({voice, std::move(samples), 0.0, kept});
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

float VoiceMixer::sampleAt(const Voice& v, std::size_t channel) const {
    const std::size_t channels = static_cast<std::size_t>(channels_);
    const std::size_t frames = v.samples->size() / channels;
    const auto frame = static_cast<std::size_t>(v.next);
    const float between = static_cast<float>(v.next - static_cast<double>(frame));
    const float here = (*v.samples)[frame * channels + channel];
    if (between == 0.0f) {
        return here;
    }
    // The frame after the last is the first again for a loop, and silence for a sound that ends.
    const std::size_t after = frame + 1 < frames ? frame + 1 : 0;
    const float there = frame + 1 < frames || v.how.loop
                            ? static_cast<float>((*v.samples)[after * channels + channel])
                            : 0.0f;
    return here + (there - here) * between;
}

void VoiceMixer::mix(std::span<std::int16_t> out) {
    const std::size_t channels = static_cast<std::size_t>(channels_);
    std::fill(out.begin(), out.end(), std::int16_t{0});
    for (std::size_t at = 0; at + channels <= out.size(); at += channels) {
        for (std::size_t c = 0; c < channels; ++c) {
            float sum = 0.0f;
            for (const Voice& v : voices_) {
                const std::size_t frames = v.samples->size() / channels;
                if (v.next < static_cast<double>(frames)) {
                    const float gain =
                        v.how.volume * busVolume_[static_cast<std::size_t>(v.how.bus)] * masterVolume_;
                    sum += sampleAt(v, c) * gain;
                }
            }
            out[at + c] = static_cast<std::int16_t>(std::clamp(sum, -32768.0f, 32767.0f));
        }
        for (Voice& v : voices_) {
            const std::size_t whole = v.samples->size() / channels;  // whole frames only
            const auto frames = static_cast<double>(whole);
            v.next += v.how.pitch;
            if (v.how.loop && v.next >= frames) {
                v.next = std::fmod(v.next, frames);
            }
        }
    }
    std::erase_if(voices_, [channels](const Voice& v) {
        const std::size_t whole = v.samples->size() / channels;
        return v.next >= static_cast<double>(whole);
    });
}

}  // namespace engine
