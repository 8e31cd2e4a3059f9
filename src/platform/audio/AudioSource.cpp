/*
 * Starts and stops one clip through the AudioOutput service, on a voice opened at the first play
 * and kept from then on. playing_ means started and not stopped; it stays true when a clip runs
 * out, so isPlaying() works out the end from the game time. Disabling, destroying or changing the
 * clip all end the sound through stop().
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace engine {

AudioSource::~AudioSource() {
    // A sound does not outlive its source.
    stop();
}

const FieldTable& AudioSource::fields() {
    static const FieldTable table =
        FieldTable::of<AudioSource>()
            .property(
                "clip", [](const AudioSource& s) { return s.clip_; },
                [](AudioSource& s, const std::shared_ptr<AudioClip>& c) { s.setClip(c); })
            .add("volume", &AudioSource::volume)
            .add("pitch", &AudioSource::pitch)
            .add("loop", &AudioSource::loop)
            .add("music", &AudioSource::music)
            .computed("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
            .computed("played", [](const AudioSource& s) { return s.played(); })
            .op("Play", &AudioSource::play)
            .op("Stop", &AudioSource::stop);
    return table;
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the clip already held lets its sound run on.
    if (clip != clip_) {
        stop();
        clip_ = std::move(clip);
    }
}

void AudioSource::play() {
    if (!clip_) {
        engine().log().warning("'" + object().path() + "': AudioSource has no clip to play");
        return;
    }
    if (!output_) {
        output_ = &engine().service<AudioOutput>();
        voice_ = output_->openVoice();
    }
    // NaN is caught apart because clamp would pass it through.
    const float level = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    // isPlaying() divides by this pitch, so zero, negative and NaN become 1.
    playedPitch_ = std::isnan(pitch) || pitch <= 0.0f ? 1.0f : pitch;
    output_->play(voice_, object().path(), clip_,
                  {level, playedPitch_, loop, music ? AudioBus::music : AudioBus::effects});
    startedAt_ = engine().preciseTime();
    playing_ = true;
}

void AudioSource::stop() {
    if (!playing_) {
        return;
    }
    // playing_ is set only after play() has set output_, so output_ is not null here.
    playing_ = false;
    output_->stop(voice_);
}

bool AudioSource::isPlaying() const {
    // A clip of 3 seconds at pitch 2, started at 10.0, plays until 11.5.
    return playing_ && clip_ &&
           (loop || engine().preciseTime() < startedAt_ + clip_->duration() / playedPitch_);
}

std::vector<SoundPlay> AudioSource::played() const {
    return output_ ? output_->playedOn(voice_) : std::vector<SoundPlay>();
}

}  // namespace engine
