#include "platform/backends/SdlAudioSink.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"

namespace engine {

namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;    // about 21 ms: short enough that a tap is heard with it
constexpr std::size_t kPiece = 16384;  // samples handed to the converter at a time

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

    // Through a stream, a piece at a time: SDL's one-shot converter wants room for many times the
    // clip at once, which for the room's music is more than all the rest of the game holds.
    const auto failed = [&] {
        log_.error("sound " + clip->assetPath() +
                   " cannot be converted for the sound device: " + SDL_GetError());
        return nullptr;
    };
    const std::unique_ptr<SDL_AudioStream, void (*)(SDL_AudioStream*)> stream(
        SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->sampleRate(),
                           AUDIO_S16SYS, static_cast<Uint8>(mixer_.channels()), rate_),
        SDL_FreeAudioStream);
    if (!stream) {
        return failed();
    }
    const std::vector<std::int16_t>& in = clip->samples();
    auto samples = std::make_shared<std::vector<std::int16_t>>();
    samples->reserve(static_cast<std::size_t>(static_cast<double>(in.size()) * rate_ / clip->sampleRate() *
                                              mixer_.channels() / clip->channels()) +
                     kPiece);
    const auto take = [&] {
        const std::size_t had = samples->size();
        samples->resize(had + static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())) /
                                  sizeof(std::int16_t));
        const std::size_t bytes = (samples->size() - had) * sizeof(std::int16_t);
        return SDL_AudioStreamGet(stream.get(), samples->data() + had, static_cast<int>(bytes)) ==
               static_cast<int>(bytes);
    };
    for (std::size_t at = 0; at < in.size(); at += kPiece) {
        const std::size_t count = std::min(kPiece, in.size() - at);
        if (SDL_AudioStreamPut(stream.get(), in.data() + at,
                               static_cast<int>(count * sizeof(std::int16_t))) != 0 ||
            !take()) {
            return failed();
        }
    }
    if (SDL_AudioStreamFlush(stream.get()) != 0 || !take()) {
        return failed();
    }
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
