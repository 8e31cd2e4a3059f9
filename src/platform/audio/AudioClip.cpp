/*
 * Turns the bytes of a WAV file into interleaved 16-bit samples. Loading resolves and reads the
 * file, then the parser walks the RIFF chunks, checks the format and collects the data, and one of
 * two decoders runs once the walk is over. Failures travel as an empty result with the reason in a
 * shared error string, which the loader logs with the path. The small byte readers check no
 * bounds, so the size checks before them have to stay ahead of each read.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"

namespace engine {

namespace {

constexpr std::uint16_t kPcm = 1;

// Little-endian, whatever the host's byte order. Each byte is widened to unsigned before the
// shift, since a byte of 0x80 or more shifted by 24 would not fit a signed int. The caller makes
// sure that four bytes are there.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    // The bytes 0x34 0x12 give 0x1234.
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The array of five is four letters and the terminator, which is not compared. Ids shorter than
// four letters are padded with a space, as in "fmt ".
bool isId(std::span<const std::uint8_t> b, std::size_t at, const char (&id)[5]) {
    return std::equal(id, id + 4, b.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char c, std::uint8_t byte) { return static_cast<std::uint8_t>(c) == byte; });
}

// Chunk ids are meant to be printable; whatever else a broken file holds is shown as hex.
std::string idText(std::span<const std::uint8_t> b, std::size_t at) {
    // A line feed in an id comes out as \x0a.
    std::string out;
    for (std::size_t i = at; i < at + 4; ++i) {
        if (b[i] >= 0x20 && b[i] < 0x7f) {
            out += static_cast<char>(b[i]);
        } else {
            static const char* const digits = "0123456789abcdef";
            out += "\\x";
            out += digits[b[i] >> 4];
            out += digits[b[i] & 15];
        }
    }
    return out;
}

// IMA ADPCM: four bits a sample in blocks that each start from a whole sample, a quarter of 16-bit PCM.
// The web page's packer stores the sounds so, as they download with the page.
constexpr std::uint16_t kImaAdpcm = 0x11;

// The fields of a fmt chunk. Once readFormat has returned one, channels is 1 or 2 and blockAlign
// is above zero, and the decoders divide and step by these without checking again.
struct Format {
    std::uint16_t tag;
    int channels;
    int sampleRate;
    int bits;
    std::size_t blockAlign;
    std::size_t blockFrames;  // IMA ADPCM only: the frames of a whole block
};

std::string channelsError(int channels) {
    return std::to_string(channels) + " channels; only mono and stereo are read";
}

// A block of C channels is a header of 4 × C bytes (a whole sample and a step index each), then
// groups of 4 bytes a channel, each 8 samples.
std::optional<Format> readAdpcmFormat(std::span<const std::uint8_t> body, Format format, std::string& error) {
    // The header and one round of groups, one group for each channel, have the same size, so this
    // number serves for both.
    const std::size_t groups = format.channels * std::size_t{4};
    if (format.bits != 4) {
        error = "IMA ADPCM of " + std::to_string(format.bits) + " bits a sample; only 4 are read";
        return std::nullopt;
    }
    // Testing for too small a block first keeps the unsigned subtraction from wrapping. It also
    // rules out a block align of zero, with which decodeAdpcm would never advance.
    if (format.blockAlign <= groups || (format.blockAlign - groups) % groups != 0) {
        error = "IMA ADPCM block align " + std::to_string(format.blockAlign) + " is not a header of " +
                std::to_string(groups) + " bytes and whole groups of them";
        return std::nullopt;
    }
    // Two samples a byte after the header, shared among the channels, plus the whole sample in the
    // header. Mono blocks of 256 bytes hold (256 - 4) * 2 + 1 = 505 frames, and so do stereo
    // blocks of 512.
    format.blockFrames = (format.blockAlign - groups) * 2 / static_cast<std::size_t>(format.channels) + 1;
    // The extension is optional: its length stands at byte 16 and the frames of a block at byte
    // 18. When it is present it has to agree with the count worked out from the block align.
    if (body.size() >= 20 && u16(body, 16) >= 2 && u16(body, 18) != format.blockFrames) {
        error = "IMA ADPCM blocks of " + std::to_string(u16(body, 18)) + " frames; block align " +
                std::to_string(format.blockAlign) + " holds " + std::to_string(format.blockFrames);
        return std::nullopt;
    }
    return format;
}

// The branches that fail set the error and fall through to the empty return at the end. Channels
// are checked before anything is computed from them.
std::optional<Format> readFormat(std::span<const std::uint8_t> body, std::string& error) {
    if (body.size() < 16) {
        error = "the fmt chunk is " + std::to_string(body.size()) + " bytes, fewer than 16";
        return std::nullopt;
    }
    const Format format{u16(body, 0),  u16(body, 2),  static_cast<int>(u32(body, 4)),
                        u16(body, 14), u16(body, 12), 0};
    if (format.tag != kPcm && format.tag != kImaAdpcm) {
        error = "format tag " + std::to_string(format.tag) +
                " is neither PCM (1) nor IMA ADPCM (17); only 8- and 16-bit PCM and 4-bit IMA ADPCM are read";
    } else if (format.channels != 1 && format.channels != 2) {
        error = channelsError(format.channels);
    } else if (u32(body, 4) == 0 || u32(body, 4) > 1'000'000) {
        error = "sample rate " + std::to_string(u32(body, 4)) + " is out of range";
    } else if (format.tag == kImaAdpcm) {
        return readAdpcmFormat(body, format, error);
    } else if (format.bits != 8 && format.bits != 16) {
        error = std::to_string(format.bits) + " bits per sample; only 8 and 16 are read";
    } else if (format.blockAlign != static_cast<std::size_t>(format.channels * format.bits / 8)) {
        // The frame size decides where every sample starts; a wrong one would scramble the sound.
        error = "block align " + std::to_string(format.blockAlign) + " does not match " +
                std::to_string(format.channels) + " channels of " + std::to_string(format.bits) + " bits";
    } else {
        return format;
    }
    return std::nullopt;
}

// Gives 16-bit samples for either width. An 8-bit 0 becomes -32768, 128 becomes 0 and 255 becomes
// 32512.
std::vector<std::int16_t> decodePcm(std::span<const std::uint8_t> data, int bits) {
    std::vector<std::int16_t> samples;
    if (bits == 8) {
        // 8-bit PCM is unsigned around 128.
        samples.reserve(data.size());
        for (std::uint8_t b : data) {
            samples.push_back(static_cast<std::int16_t>((b - 128) * 256));
        }
        return samples;
    }
    samples.reserve(data.size() / 2);
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        samples.push_back(static_cast<std::int16_t>(u16(data, i)));
    }
    return samples;
}

// One channel's state between samples: the last sample and where it stands in the step table.
struct AdpcmChannel {
    int sample;
    int index;

    // Decodes one nibble: bit 3 is the sign, the lower three bits scale the current step, and the
    // result is added to the last sample. The state carries over, so nibbles have to arrive in
    // order. From sample 0 and index 0 (step 7), nibble 7 adds 0 + 1 + 3 + 7 = 11 and moves the
    // index to 8, where the step is 16.
    std::int16_t next(unsigned nibble) {
        static constexpr std::int16_t kSteps[89] = {
            7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
            25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
            88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
            307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
            1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
            3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
            12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
        static constexpr int kIndexSteps[8] = {-1, -1, -1, -1, 2, 4, 6, 8};
        const int step = kSteps[index];
        // Each shift rounds down by itself. Multiplying first, 7 * 15 / 8 = 13 in place of 11,
        // would drift away from what the encoder tracked.
        int difference = step >> 3;
        if (nibble & 1) {
            difference += step >> 2;
        }
        if (nibble & 2) {
            difference += step >> 1;
        }
        if (nibble & 4) {
            difference += step;
        }
        sample = std::clamp(sample + ((nibble & 8) ? -difference : difference), -32768, 32767);
        // Small nibbles shrink the step and large ones widen it; the clamp keeps the next table
        // lookup inside its 89 entries.
        index = std::clamp(index + kIndexSteps[nibble & 7], 0, 88);
        return static_cast<std::int16_t>(sample);
    }
};

// Every block of the data whole; the last one may be cut short after any group. `frames` is the
// count the fact chunk gives, when there is one: encoders fill the last block up.
std::optional<std::vector<std::int16_t>> decodeAdpcm(std::span<const std::uint8_t> data, const Format& format,
                                                     std::optional<std::uint64_t> frames,
                                                     std::string& error) {
    const auto channels = static_cast<std::size_t>(format.channels);
    const std::size_t header = 4 * channels;
    std::vector<std::int16_t> samples;
    // Room for the whole blocks and one more, which covers a last block that is cut short.
    samples.reserve(data.size() / format.blockAlign * format.blockFrames * channels +
                    format.blockFrames * channels);
    for (std::size_t at = 0; at < data.size(); at += format.blockAlign) {
        const auto block = data.subspan(at, std::min(format.blockAlign, data.size() - at));
        // A mono tail of 100 bytes passes, as a header and 24 groups, and gives 193 frames; one of
        // 102 bytes is refused.
        if (block.size() < header || (block.size() - header) % header != 0) {
            error = "IMA ADPCM block at byte " + std::to_string(at) + " of the data is cut off at " +
                    std::to_string(block.size()) + " bytes";
            return std::nullopt;
        }
        std::vector<AdpcmChannel> state(channels);
        for (std::size_t c = 0; c < channels; ++c) {
            // The cast to a signed 16-bit value makes 0xFFFF a sample of -1 and not 65535.
            state[c] = {static_cast<std::int16_t>(u16(block, 4 * c)), block[4 * c + 2]};
            // The index comes from a file byte and can be as high as 255, so it is checked before
            // next() uses it on the step table.
            if (state[c].index > 88) {
                error = "IMA ADPCM step index " + std::to_string(state[c].index) + " at byte " +
                        std::to_string(at + 4 * c + 2) + " of the data is past 88";
                return std::nullopt;
            }
            // The header's sample is itself the first frame of the block.
            samples.push_back(static_cast<std::int16_t>(state[c].sample));
        }
        // Each group holds 8 samples of one channel, low nibble first; the channels take turns.
        const std::size_t first = samples.size();
        const std::size_t rounds = (block.size() - header) / header;
        samples.resize(first + rounds * 8 * channels);
        for (std::size_t round = 0; round < rounds; ++round) {
            for (std::size_t c = 0; c < channels; ++c) {
                // In stereo, four bytes of the left channel are followed by four of the right,
                // while the output alternates sample by sample. The right channel's first sample
                // of round 1 therefore lands at first + (1 * 8 + 0) * 2 + 1 = first + 17.
                const auto group = block.subspan(header + (round * channels + c) * 4, 4);
                for (std::size_t k = 0; k < 8; ++k) {
                    const unsigned nibble = (group[k / 2] >> (4 * (k % 2))) & 15u;
                    samples[first + (round * 8 + k) * channels + c] = state[c].next(nibble);
                }
            }
        }
    }
    // Two blocks of 505 frames with a fact count of 1000 lose the last 10 frames. A count above
    // what was decoded is an error, so the resize never adds silence.
    if (frames) {
        const std::size_t decoded = samples.size() / channels;
        if (*frames > decoded) {
            error = "the fact chunk promises " + std::to_string(*frames) + " frames, the data holds " +
                    std::to_string(decoded);
            return std::nullopt;
        }
        samples.resize(static_cast<std::size_t>(*frames) * channels);
    }
    return samples;
}

}  // namespace

AudioClip::AudioClip(std::string path, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : path_(std::move(path)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
    // The check reads the member, since the parameter has been moved from by now.
    if ((channels != 1 && channels != 2) || sampleRate <= 0 ||
        samples_.size() % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("AudioClip: one or two channels, a positive rate and whole frames");
    }
}

// Null on any failure. The log line here covers a file that was read but could not be decoded; the
// path is copied into fromWav so that it is still there for the message.
std::shared_ptr<AudioClip> AudioClip::load(Engine& engine, const std::string& path) {
    const auto file = engine.resources().resolveAsset(path);
    if (!file) {
        return nullptr;
    }
    const auto bytes = engine.files().readBytes(*file);
    if (!bytes) {
        return nullptr;
    }
    std::string error;
    auto clip = fromWav(*bytes, path, error);
    if (!clip) {
        engine.log().error(path + ": " + error);
    }
    return clip;
}

// The error is written only when null is returned.
std::shared_ptr<AudioClip> AudioClip::fromWav(std::span<const std::uint8_t> bytes, std::string path,
                                              std::string& error) {
    if (bytes.size() < 12 || !isId(bytes, 0, "RIFF") || !isId(bytes, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    // Sizes are 64-bit from here on, so that no sum of 32-bit sizes can wrap around.
    const std::uint64_t end = 8 + static_cast<std::uint64_t>(u32(bytes, 4));
    if (end > bytes.size()) {
        error = "truncated: the RIFF header promises " + std::to_string(end) + " bytes, the file has " +
                std::to_string(bytes.size());
        return nullptr;
    }
    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> data;
    std::optional<std::uint64_t> factFrames;  // how many frames a compressed data chunk holds
    // Each turn moves on by at least the eight header bytes, so the walk ends. A chunk at byte 12
    // with 5 bytes of content puts the next one at 12 + 8 + 5 + 1 = 26. Chunks with other ids are
    // skipped.
    for (std::uint64_t at = 12; at < end;) {
        if (end - at < 8) {
            error = "truncated chunk header at byte " + std::to_string(at);
            return nullptr;
        }
        const std::uint64_t size = u32(bytes, at + 4);
        const std::uint64_t body = at + 8;
        // At least eight bytes remain here, so end - body cannot go below zero.
        if (size > end - body) {
            error = "chunk '" + idText(bytes, at) + "' at byte " + std::to_string(at) + " claims " +
                    std::to_string(size) + " bytes, only " + std::to_string(end - body) + " follow";
            return nullptr;
        }
        const auto content = bytes.subspan(body, size);
        if (isId(bytes, at, "fmt ")) {
            if (format) {
                error = "a second fmt chunk";
                return nullptr;
            }
            format = readFormat(content, error);
            if (!format) {
                return nullptr;
            }
        } else if (isId(bytes, at, "fact") && size >= 4) {
            factFrames = u32(content, 0);
        } else if (isId(bytes, at, "data")) {
            if (data) {
                error = "a second data chunk";
                return nullptr;
            }
            data = content;
        }
        // Chunks start at even offsets; the pad byte of an odd last chunk is often left out.
        at = std::min(end, body + size + (size & 1));
    }
    // Decoding waits until the walk is over, so the fmt and fact chunks may stand after the data.
    if (!format || !data) {
        error = format ? "no data chunk" : "no fmt chunk";
        return nullptr;
    }
    if (format->tag == kImaAdpcm) {
        auto samples = decodeAdpcm(*data, *format, factFrames, error);
        if (!samples) {
            return nullptr;
        }
        return std::make_shared<AudioClip>(std::move(path), format->channels, format->sampleRate,
                                           std::move(*samples));
    }
    // Cannot be zero, as readFormat lets only 8 and 16 bits through for PCM.
    const std::size_t frameSize = static_cast<std::size_t>(format->channels * format->bits / 8);
    if (data->size() % frameSize != 0) {
        error = "the data chunk holds " + std::to_string(data->size()) + " bytes, not whole frames of " +
                std::to_string(frameSize);
        return nullptr;
    }
    return std::make_shared<AudioClip>(std::move(path), format->channels, format->sampleRate,
                                       decodePcm(*data, format->bits));
}

}  // namespace engine
