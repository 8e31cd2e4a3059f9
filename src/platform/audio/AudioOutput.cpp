/*
 * Keeps a bounded record of the sounds started and hands plays, stops and volumes to the sink
 * while there is one. The record and the volumes live here, so both work without a sink, and
 * setSink can bring a new one up to the volumes set earlier. Sounds started before that are not
 * played again.
 */
#include "platform/audio/AudioOutput.h"

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"

namespace engine {

void FieldCodec<SoundPlay>::write(const SoundPlay& play, Json& j, const SaveContext&) {
    j = Json{{"source", play.source}, {"clip", play.clip}, {"time", play.time}, {"pitch", play.pitch}};
}

void AudioOutput::setSink(std::unique_ptr<AudioSink> sink) {
    sink_ = std::move(sink);
    if (sink_) {
        sink_->setBusVolume(AudioBus::effects, effectsVolume_);
        sink_->setBusVolume(AudioBus::music, musicVolume_);
        sink_->setMasterVolume(masterVolume_);
    }
}

void AudioOutput::play(int voice, const std::string& source, std::shared_ptr<const AudioClip> clip,
                       const VoicePlay& how) {
    // The clip must not be null, since its path is read here. This comes before the sink's call,
    // which moves the clip away.
    played_.push_back({voice, source, clip->assetPath(), engine_.preciseTime(), how.pitch});
    // The 1001st play pushes out the oldest record.
    if (played_.size() > kRecordLimit) {
        played_.pop_front();
    }
    if (sink_) {
        sink_->play(voice, std::move(clip), how);
    }
}

void AudioOutput::beginFrame() {
    if (sink_) {
        sink_->beginFrame();
    }
}

void AudioOutput::setMasterVolume(float volume) {
    masterVolume_ = volume;
    if (sink_) {
        sink_->setMasterVolume(volume);
    }
}

void AudioOutput::setBusVolume(AudioBus bus, float volume) {
    (bus == AudioBus::music ? musicVolume_ : effectsVolume_) = volume;
    if (sink_) {
        sink_->setBusVolume(bus, volume);
    }
}

void AudioOutput::stop(int voice) {
    if (sink_) {
        sink_->stop(voice);
    }
}

std::vector<SoundPlay> AudioOutput::playedOn(int voice) const {
    std::vector<SoundPlay> out;
    for (const SoundPlay& p : played_) {
        if (p.voice == voice) {
            out.push_back(p);
        }
    }
    return out;
}

}  // namespace engine
