/*
 * Keeps a list of sounding voices, each with its own read position, and adds them up sample by
 * sample.
 */
#include "platform/backends/VoiceMixer.h"

#include <algorithm>

namespace engine {

void VoiceMixer::play(int voice, Samples samples, float volume) {
    // The old sound ends even when the new samples are null or empty, so such a call just silences
    // the voice.
    stop(voice);
    if (!samples || samples->empty()) {
        return;
    }
    voices_.push_back({voice, std::move(samples), 0, std::clamp(volume, 0.0f, 1.0f)});
}

void VoiceMixer::stop(int voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool VoiceMixer::playing(int voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void VoiceMixer::mix(std::span<std::int16_t> out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        float sum = 0.0f;
        for (Voice& v : voices_) {
            if (v.next < v.samples->size()) {
                sum += static_cast<float>((*v.samples)[v.next++]) * v.volume;
            }
        }
        // Clipping the finished sum keeps 30000 + 10000 at 32767 instead of letting it wrap to a
        // negative sample.
        out[i] = static_cast<std::int16_t>(std::clamp(sum, -32768.0f, 32767.0f));
    }
    std::erase_if(voices_, [](const Voice& v) { return v.next >= v.samples->size(); });
}

}  // namespace engine
