#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/AssetField.h"

namespace engine {

class Engine;

// A sound: interleaved 16-bit samples at a sample rate, one or two channels. Loaded from WAV files of
// 8- or 16-bit PCM or 4-bit IMA ADPCM, all of it widened or decoded to 16 bits so that the sound device
// takes one format.
class AudioClip {
  public:
    AudioClip(std::string path, int channels, int sampleRate, std::vector<std::int16_t> samples);

    static std::shared_ptr<AudioClip> load(Engine& engine, const std::string& path);
    // Reads a RIFF/WAVE file. Null, with the reason in `error`, for anything but 8- or 16-bit PCM or
    // IMA ADPCM in one or two channels, and for a file whose sizes do not fit its bytes. Nothing past
    // `bytes` is read.
    static std::shared_ptr<AudioClip> fromWav(std::span<const std::uint8_t> bytes, std::string path,
                                              std::string& error);

    const std::string& assetPath() const { return path_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double duration() const { return static_cast<double>(frames()) / sampleRate_; }

  private:
    std::string path_;
    int channels_;
    int sampleRate_;
    std::vector<std::int16_t> samples_;
};

template <>
struct FieldCodec<std::shared_ptr<AudioClip>> : AssetField<AudioClip> {};

}  // namespace engine
