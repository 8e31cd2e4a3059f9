#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/core/Component.h"

namespace engine {

// Plays one clip at a time on a voice of its own: a new play cuts off the sound still playing.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
  public:
    ~AudioSource() override;

    static const FieldTable& fields();
    void onDisable() override;

    // Taking another clip cuts off the one that plays.
    void setClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Plays the clip from its start; logged and ignored without a clip.
    void play();
    void stop();
    // Until the clip has run its length in game time (at its pitch), or was stopped; a loop until
    // stopped.
    bool isPlaying() const;
    // What this source played, oldest first.
    std::vector<SoundPlay> played() const;

    float volume = 1.0f;  // 0..1; values outside are clamped when a sound starts
    float pitch = 1.0f;   // taken when a sound starts: 2 an octave up
    bool loop = false;    // the clip starts again at its end, until stopped
    bool music = false;   // plays on the music bus, which the player can turn off apart

  private:
    std::shared_ptr<AudioClip> clip_;
    AudioOutput* output_ = nullptr;  // set with the voice at the first play
    int voice_ = 0;
    double startedAt_ = 0.0;
    float playedPitch_ = 1.0f;
    bool playing_ = false;
};

}  // namespace engine
