#include "platform/backends/SdlAudioSink.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;  // about 21 ms: short enough that a tap is heard with it

void mixInto(void* sink, Uint8* stream, int bytes) {
    std::span<std::int16_t> out(reinterpret_cast<std::int16_t*>(stream),
                                static_cast<std::size_t>(bytes) / sizeof(std::int16_t));
    static_cast<SdlAudioSink*>(sink)->mixer().mix(out);
}

}  // namespace

SdlAudioSink::SdlAudioSink(Log& log) : log_(log), rate_(kRate), mixer_(kChannels) {}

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
    want.userdata = this;
    SDL_AudioSpec have{};
    // The rate and channels may be the device's own; the format stays 16-bit, which SDL converts to.
    // The device starts paused, so its thread does not touch the mixer before it is set to match.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = device;
    rate_ = have.freq;
    mixer_ = VoiceMixer(have.channels);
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
        failed_ = true;
        log_.warning("no sound device could be opened (" + why + "); the game runs without sound");
        return false;
    }
    return true;
}

VoiceMixer::Samples SdlAudioSink::convertedBefore(const std::shared_ptr<const AudioClip>& clip) const {
    const auto it = cache_.find(clip.get());
    // Another clip may live where a freed one was.
    return it != cache_.end() && it->second.clip.lock() == clip ? it->second.samples : nullptr;
}

VoiceMixer::Samples SdlAudioSink::converted(const std::shared_ptr<const AudioClip>& clip) {
    if (VoiceMixer::Samples before = convertedBefore(clip)) {
        return before;
    }
    std::erase_if(cache_, [](const auto& entry) { return entry.second.clip.expired(); });

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(),
                          AUDIO_S16SYS, static_cast<Uint8>(mixer_.channels()), rate_) < 0) {
        log_.error("sound " + clip->assetPath() +
                   " cannot be converted for the sound device: " + SDL_GetError());
        return nullptr;
    }
    const std::vector<std::int16_t>& in = clip->samples();
    const int bytes = static_cast<int>(in.size() * sizeof(std::int16_t));
    // SDL converts in place in a buffer many times the clip's size (the music's is megabytes): left
    // uninitialised, as SDL writes it before it reads it, since clearing it cost the web page's first
    // frame a tenth of a second.
    const std::size_t room =
        (static_cast<std::size_t>(bytes) * static_cast<std::size_t>(cvt.len_mult) + 1) / 2;
    const std::unique_ptr<std::int16_t[]> buffer(new std::int16_t[room]);
    std::memcpy(buffer.get(), in.data(), static_cast<std::size_t>(bytes));
    cvt.buf = reinterpret_cast<Uint8*>(buffer.get());
    cvt.len = bytes;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        log_.error("sound " + clip->assetPath() +
                   " cannot be converted for the sound device: " + SDL_GetError());
        return nullptr;
    }
    const std::size_t outBytes =
        cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : static_cast<std::size_t>(bytes);
    auto samples = std::make_shared<const std::vector<std::int16_t>>(
        buffer.get(), buffer.get() + outBytes / sizeof(std::int16_t));
    cache_[clip.get()] = {clip, samples};
    return samples;
}

void SdlAudioSink::play(int voice, std::shared_ptr<const AudioClip> clip, const VoicePlay& how) {
    if (!clip || failed_) {
        return;
    }
    if (VoiceMixer::Samples samples = device_ != 0 ? convertedBefore(clip) : nullptr) {
        start(voice, std::move(samples), how);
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
    const std::vector<Waiting> waiting = std::move(waiting_);
    waiting_.clear();
    if (!opened()) {
        return;
    }
    for (const Waiting& w : waiting) {
        if (VoiceMixer::Samples samples = converted(w.clip)) {
            start(w.voice, std::move(samples), w.how);
        }
    }
}

void SdlAudioSink::start(int voice, VoiceMixer::Samples samples, const VoicePlay& how) {
    SDL_LockAudioDevice(device_);
    mixer_.play(voice, std::move(samples), how);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudioSink::stop(int voice) {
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
