/*
 * Turns the bytes of a WAV file into an AudioClip. load finds and reads the asset and hands the
 * bytes to fromWav, which walks the RIFF chunks, keeps one fmt and one data chunk, and decodes
 * only after the walk, so the two may come in either order. A failure comes back as null, and load
 * logs the reason fromWav gives together with the path. The small byte readers check no bounds
 * themselves: their callers must have checked the size first.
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

// Little-endian, as RIFF stores its numbers, whatever the machine. Each byte is widened before its
// shift: 0x80 shifted by 24 would not fit a signed int.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// The array type takes exactly four characters and the terminator, so an id of another length does
// not compile; "fmt " needs its trailing space.
bool isId(std::span<const std::uint8_t> b, std::size_t at, const char (&id)[5]) {
    return std::equal(id, id + 4, b.begin() + static_cast<std::ptrdiff_t>(at),
                      [](char c, std::uint8_t byte) { return static_cast<std::uint8_t>(c) == byte; });
}

// Chunk ids are meant to be printable; whatever else a broken file holds is shown as hex.
std::string idText(std::span<const std::uint8_t> b, std::size_t at) {
    std::string out;
    for (std::size_t i = at; i < at + 4; ++i) {
        if (b[i] >= 0x20 && b[i] < 0x7f) {
            out += static_cast<char>(b[i]);
        } else {
            // High digit first: the byte 0x1f becomes \x1f.
            static const char* const digits = "0123456789abcdef";
            out += "\\x";
            out += digits[b[i] >> 4];
            out += digits[b[i] & 15];
        }
    }
    return out;
}

struct Format {
    int channels;
    int sampleRate;
    int bits;
};

// Reads only the first 16 bytes of the chunk and ignores an extension behind them. Every return
// without a format has set `error`.
std::optional<Format> readFormat(std::span<const std::uint8_t> body, std::string& error) {
    if (body.size() < 16) {
        error = "the fmt chunk is " + std::to_string(body.size()) + " bytes, fewer than 16";
        return std::nullopt;
    }
    const std::uint16_t tag = u16(body, 0);
    // A rate above the int range would not survive this cast, which is why the range check below
    // reads the unsigned value again.
    const Format format{u16(body, 2), static_cast<int>(u32(body, 4)), u16(body, 14)};
    const std::uint16_t blockAlign = u16(body, 12);
    if (tag != kPcm) {
        error = "format tag " + std::to_string(tag) + " is not PCM (1); only 8- and 16-bit PCM is read";
    } else if (format.channels != 1 && format.channels != 2) {
        error = std::to_string(format.channels) + " channels; only mono and stereo are read";
    } else if (format.bits != 8 && format.bits != 16) {
        error = std::to_string(format.bits) + " bits per sample; only 8 and 16 are read";
    } else if (u32(body, 4) == 0 || u32(body, 4) > 1'000'000) {
        error = "sample rate " + std::to_string(u32(body, 4)) + " is out of range";
    } else if (blockAlign != format.channels * format.bits / 8) {
        // The frame size decides where every sample starts; a wrong one would scramble the sound.
        error = "block align " + std::to_string(blockAlign) + " does not match " +
                std::to_string(format.channels) + " channels of " + std::to_string(format.bits) + " bits";
    } else {
        return format;
    }
    return std::nullopt;
}

std::vector<std::int16_t> decode(std::span<const std::uint8_t> data, int bits) {
    std::vector<std::int16_t> samples;
    if (bits == 8) {
        // 8-bit PCM is unsigned around 128.
        samples.reserve(data.size());
        for (std::uint8_t b : data) {
            // Spreads the byte over the 16-bit range: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            samples.push_back(static_cast<std::int16_t>((b - 128) * 256));
        }
        return samples;
    }
    samples.reserve(data.size() / 2);
    // The bound keeps both bytes of a sample inside the data; a single byte left at the end would
    // be dropped.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        // The cast restores the sign: the bytes 00 80 read as 0x8000 and become -32768.
        samples.push_back(static_cast<std::int16_t>(u16(data, i)));
    }
    return samples;
}

}  // namespace

AudioClip::AudioClip(std::string path, int channels, int sampleRate, std::vector<std::int16_t> samples)
    : path_(std::move(path)), channels_(channels), sampleRate_(sampleRate), samples_(std::move(samples)) {
    // The channel test comes first, so that the remainder never divides by zero. The size is taken
    // from samples_ because the parameter has been moved from. No samples at all is accepted and
    // gives a clip of zero length.
    if ((channels != 1 && channels != 2) || sampleRate <= 0 ||
        samples_.size() % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("AudioClip: one or two channels, a positive rate and whole frames");
    }
}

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

std::shared_ptr<AudioClip> AudioClip::fromWav(std::span<const std::uint8_t> bytes, std::string path,
                                              std::string& error) {
    // The size test must stand first, since isId reads up to byte 11.
    if (bytes.size() < 12 || !isId(bytes, 0, "RIFF") || !isId(bytes, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }
    // Sizes are 64-bit from here on, so that no sum of 32-bit sizes can wrap around.
    const std::uint64_t end = 8 + static_cast<std::uint64_t>(u32(bytes, 4));
    // The RIFF size does not count its own first 8 bytes: a bare 44-byte header stores 36, and 8 +
    // 36 = 44. Bytes beyond `end` are tolerated and ignored.
    if (end > bytes.size()) {
        error = "truncated: the RIFF header promises " + std::to_string(end) + " bytes, the file has " +
                std::to_string(bytes.size());
        return nullptr;
    }
    std::optional<Format> format;
    std::optional<std::span<const std::uint8_t>> data;
    // `at` never passes `end`, so `end - at` cannot wrap, and even an empty chunk moves it on by
    // 8. With 3 bytes of content at 20 the next chunk starts at 24; if the file ends at 23, the
    // minimum stops the walk there.
    for (std::uint64_t at = 12; at < end;) {
        if (end - at < 8) {
            error = "truncated chunk header at byte " + std::to_string(at);
            return nullptr;
        }
        const std::uint64_t size = u32(bytes, at + 4);
        const std::uint64_t body = at + 8;
        // Compared by what is left: at least 8 bytes remained, so `body` is at most `end` and the
        // difference cannot wrap.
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
    // Chunks with other ids were passed over without an error, so only these two can be found
    // lacking.
    if (!format || !data) {
        error = format ? "no data chunk" : "no fmt chunk";
        return nullptr;
    }
    // 16-bit stereo gives 2 * 16 / 8 = 4 bytes. readFormat lets only 1, 2 or 4 through, so the
    // remainder below has no zero divisor.
    const std::size_t frameSize = static_cast<std::size_t>(format->channels * format->bits / 8);
    if (data->size() % frameSize != 0) {
        error = "the data chunk holds " + std::to_string(data->size()) + " bytes, not whole frames of " +
                std::to_string(frameSize);
        return nullptr;
    }
    // The checks above cover what the constructor demands, so it does not throw for a file that
    // got this far.
    return std::make_shared<AudioClip>(std::move(path), format->channels, format->sampleRate,
                                       decode(*data, format->bits));
}

}  // namespace engine
