#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSink.h"
#include "platform/backends/VoiceMixer.h"

namespace engine {

class Log;

// The sound device, through SDL audio. Clips are converted once to the device's rate and channels
// (SDL's audio stream), kept while the clip lives, and mixed on SDL's audio thread. The device opens at
// the first sound, not with the window: opening it costs tens of milliseconds that a start that plays
// nothing need not wait for. When it cannot open, that is logged once and the game stays silent.
// A sound that must wait for the device to open or for its first conversion starts at the beginning
// of the next frame (beginFrame): the room's music, converted, is megabytes, which the page's first
// frame would otherwise wait a tenth of a second for. A sound converted before plays at once.
class SdlAudioSink : public AudioSink {
  public:
    explicit SdlAudioSink(Log& log);
    ~SdlAudioSink() override;
    SdlAudioSink(const SdlAudioSink&) = delete;
    SdlAudioSink& operator=(const SdlAudioSink&) = delete;

    void play(int voice, std::shared_ptr<const AudioClip> clip, const VoicePlay& how) override;
    void stop(int voice) override;
    void setBusVolume(AudioBus bus, float volume) override;
    void setMasterVolume(float volume) override;
    void beginFrame() override;

    // Opens the device now if it is not open yet; false, with SDL's reason in `error`, when no sound
    // device opens (no sound card, no sound server).
    bool open(std::string& error);

    int sampleRate() const { return rate_; }
    int channels() const { return mixer_.channels(); }
    // The device's thread uses the mixer only between these, as SDL locks the device around its call.
    VoiceMixer& mixer() { return mixer_; }

  private:
    // Whether the device is open, opening it the first time it is needed.
    bool opened();

    // The clip's samples at the device's rate and channels; null, logged, when SDL cannot convert them.
    VoiceMixer::Samples converted(const std::shared_ptr<const AudioClip>& clip);
    // The samples of a clip converted before, or null.
    VoiceMixer::Samples convertedBefore(const std::shared_ptr<const AudioClip>& clip) const;
    void start(int voice, VoiceMixer::Samples samples, const VoicePlay& how);

    struct Waiting {
        int voice;
        std::shared_ptr<const AudioClip> clip;
        VoicePlay how;
    };

    struct Converted {
        std::weak_ptr<const AudioClip> clip;
        VoiceMixer::Samples samples;
    };

    Log& log_;
    std::uint32_t device_ = 0;
    bool failed_ = false;  // the device would not open: not tried again at every sound
    int rate_;
    VoiceMixer mixer_;
    std::map<const AudioClip*, Converted> cache_;
    std::vector<Waiting> waiting_;  // asked for in this frame, started at the next one's beginning
    // Kept here too, for the mixer that the device's own format makes when it opens.
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    float masterVolume_ = 1.0f;
};

}  // namespace engine
