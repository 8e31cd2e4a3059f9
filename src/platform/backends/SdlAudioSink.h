#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioSink.h"
#include "platform/backends/VoiceMixer.h"

namespace engine {

class Log;

// The sound device, through SDL audio. Clips are converted once to the device's rate and channels
// (SDL's converter), kept while the clip lives, and mixed on SDL's audio thread.
class SdlAudioSink : public AudioSink {
  public:
    // Null, with SDL's reason in `error`, when no sound device opens (no sound card, no sound server).
    static std::unique_ptr<SdlAudioSink> open(Log& log, std::string& error);
    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    void play(int voice, std::shared_ptr<const AudioClip> clip, float volume) override;
    void stop(int voice) override;

    int sampleRate() const { return rate_; }
    int channels() const { return mixer_.channels(); }
    // The device's thread uses the mixer only between these, as SDL locks the device around its call.
    VoiceMixer& mixer() { return mixer_; }

  private:
    SdlAudioSink(Log& log, int rate, int channels);

    // The clip's samples at the device's rate and channels; null, logged, when SDL cannot convert them.
    VoiceMixer::Samples converted(const std::shared_ptr<const AudioClip>& clip);

    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        VoiceMixer::Samples samples;
    };

    Log& log_;
    std::uint32_t device_ = 0;
    int rate_;
    VoiceMixer mixer_;
    std::map<const AudioClip*, Converted> cache_;
};

}  // namespace engine
