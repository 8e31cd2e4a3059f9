/*
 * Feeds SDL's audio callback from one VoiceMixer that the game's calls also change, so once the
 * device is open those changes are made under SDL's device lock. A play asked for earlier waits in
 * waiting_ until beginFrame opens the device and starts it. A device_ of 0 means not open, and
 * then no audio thread exists and the mixer is touched without a lock. The volumes are held
 * outside the mixer as well, since open() replaces it.
 */
#include "platform/backends/SdlAudioSink.h"

#include <SDL.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;  // about 21 ms: short enough that a tap is heard with it

// SDL gives the length in bytes, the mixer wants samples: 1024 stereo frames are 4096 bytes, so a
// span of 2048 samples.
void mixInto(void* sink, Uint8* stream, int bytes) {
    std::span<std::int16_t> out(reinterpret_cast<std::int16_t*>(stream),
                                static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    static_cast<SdlAudioSink*>(sink)->mixer().mix(out);
}

}  // namespace

SdlAudioSink::SdlAudioSink(Log& log) : log_(log), mixer_(kChannels, kRate) {}

// Closing the device ends the callbacks, and has to come before mixer_ is destroyed with the
// members.
SdlAudioSink::~SdlAudioSink() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

bool SdlAudioSink::open(std::string& error) {
    if (device_ != 0) {
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kBufferFrames;
    want.callback = mixInto;
    // The callback keeps this raw pointer, so the sink must stay at its address while the device
    // is open.
    want.userdata = this;
    SDL_AudioSpec have{};
    // The rate and channels may be the device's own; the format stays 16-bit, which SDL converts to.
    // The device starts paused, so its thread does not touch the mixer before it is set to match.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        error = SDL_GetError();
        // Undoes the SDL_InitSubSystem above, as the destructor does so only for an open device.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = device;
    mixer_ = VoiceMixer(have.channels, have.freq);
    // Volumes set before the opening went to the mixer just replaced, so they are given again.
    mixer_.setBusVolume(AudioBus::effects, effectsVolume_);
    mixer_.setBusVolume(AudioBus::music, musicVolume_);
    mixer_.setMasterVolume(masterVolume_);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

bool SdlAudioSink::opened() {
    if (device_ != 0) {
        return true;
    }
    if (failed_) {
        return false;
    }
    std::string why;
    if (!open(why)) {
        // Set here and not in open(), so a direct call to open() that fails still lets the next
        // sound try.
        failed_ = true;
        log_.warning("no sound device could be opened (" + why + "); the game runs without sound");
        return false;
    }
    return true;
}

void SdlAudioSink::play(int voice, std::shared_ptr<const AudioClip> clip, const VoicePlay& how) {
    if (!clip || failed_) {
        return;
    }
    if (device_ != 0) {
        start(voice, std::move(clip), how);
        return;
    }
    // What the voice was asked for before in this frame is cut off, as playing it would have.
    std::erase_if(waiting_, [voice](const Waiting& w) { return w.voice == voice; });
    waiting_.push_back({voice, std::move(clip), how});
}

void SdlAudioSink::beginFrame() {
    if (waiting_.empty()) {
        return;
    }
    // Taken out before the opening is tried: if it fails, these sounds are dropped instead of
    // waiting for ever.
    const std::vector<Waiting> waiting = std::move(waiting_);
    waiting_.clear();
    if (!opened()) {
        return;
    }
    for (const Waiting& w : waiting) {
        start(w.voice, w.clip, w.how);
    }
}

// Needs an open device. The lock keeps the callback from mixing while the voice changes.
void SdlAudioSink::start(int voice, std::shared_ptr<const AudioClip> clip, const VoicePlay& how) {
    SDL_LockAudioDevice(device_);
    mixer_.play(voice, std::move(clip), how);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioSink::stop(int voice) {
    // A sound stopped before the device opens must not start with the next frame.
    std::erase_if(waiting_, [voice](const Waiting& w) { return w.voice == voice; });
    if (device_ == 0) {
        return;  // nothing has played yet
    }
    SDL_LockAudioDevice(device_);
    mixer_.stop(voice);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioSink::setBusVolume(AudioBus bus, float volume) {
    (bus == AudioBus::music ? musicVolume_ : effectsVolume_) = volume;
    if (device_ == 0) {
        mixer_.setBusVolume(bus, volume);
        return;
    }
    SDL_LockAudioDevice(device_);
    mixer_.setBusVolume(bus, volume);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioSink::setMasterVolume(float volume) {
    masterVolume_ = volume;
    if (device_ == 0) {
        mixer_.setMasterVolume(volume);
        return;
    }
    SDL_LockAudioDevice(device_);
    mixer_.setMasterVolume(volume);
    SDL_UnlockAudioDevice(device_);
}

}  // namespace engine
