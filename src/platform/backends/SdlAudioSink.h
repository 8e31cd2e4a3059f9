#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSink.h"
#include "platform/backends/VoiceMixer.h"

namespace engine {

class Log;

// The sound device, through SDL audio. Clips are mixed as they are held, at their own rate and
// channels (VoiceMixer), on SDL's audio thread. The device opens at the first sound, not with the
// window: opening it costs tens of milliseconds that a start that plays nothing need not wait for, so
// a sound asked for before the device is open starts at the beginning of the next frame (beginFrame),
// when it opens, and the frame that asked is not held back. Once it is open a sound plays at once.
// When it cannot open, that is logged once and the game stays silent.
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

    int sampleRate() const { return mixer_.rate(); }
    int channels() const { return mixer_.channels(); }
    // The device's thread uses the mixer only between these, as SDL locks the device around its call.
    VoiceMixer& mixer() { return mixer_; }

  private:
    // Whether the device is open, opening it the first time it is needed.
    bool opened();

    void start(int voice, std::shared_ptr<const AudioClip> clip, const VoicePlay& how);

    struct Waiting {
        int voice;
        std::shared_ptr<const AudioClip> clip;
        VoicePlay how;
    };

    Log& log_;
    std::uint32_t device_ = 0;
    bool failed_ = false;  // the device would not open: not tried again at every sound
    VoiceMixer mixer_;
    std::vector<Waiting> waiting_;  // asked for before the device opened, started as it opens
    // Kept here too, for the mixer that the device's own format makes when it opens.
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    float masterVolume_ = 1.0f;
};

}  // namespace engine
