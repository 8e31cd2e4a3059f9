#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds WAV files byte by byte, so that each test shows the one thing that is wrong with its file.
class WavBytes {
  public:
    WavBytes& text(const std::string& id) {
        bytes_.insert(bytes_.end(), id.begin(), id.end());
        return *this;
    }
    WavBytes& u16(std::uint16_t v) {
        bytes_.push_back(static_cast<std::uint8_t>(v));
        bytes_.push_back(static_cast<std::uint8_t>(v >> 8));
        return *this;
    }
    WavBytes& u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        return u16(static_cast<std::uint16_t>(v >> 16));
    }
    WavBytes& raw(std::vector<std::uint8_t> more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
        return *this;
    }
    // "RIFF" with the size of everything after it, then "WAVE".
    WavBytes& header() { return text("RIFF").u32(0).text("WAVE"); }
    WavBytes& fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
        const auto align = static_cast<std::uint16_t>(channels * bits / 8);
        return text("fmt ").u32(16).u16(tag).u16(channels).u32(rate).u32(rate * align).u16(align).u16(bits);
    }
    // IMA ADPCM (tag 17) in blocks of `align` bytes, with the frames a block holds in its extension.
    WavBytes& adpcmFmt(std::uint16_t channels, std::uint32_t rate, std::uint16_t align) {
        const auto frames = static_cast<std::uint16_t>((align - 4 * channels) * 2 / channels + 1);
        return text("fmt ")
            .u32(20)
            .u16(17)
            .u16(channels)
            .u32(rate)
            .u32(rate * align / frames)
            .u16(align)
            .u16(4)
            .u16(2)
            .u16(frames);
    }
    WavBytes& chunk(const std::string& id, std::vector<std::uint8_t> body) {
        text(id).u32(static_cast<std::uint32_t>(body.size())).raw(body);
        if (body.size() % 2 == 1) {
            bytes_.push_back(0);
        }
        return *this;
    }
    // The finished file, with the RIFF size filled in (unless the test overrides it).
    std::vector<std::uint8_t> done(std::int64_t riffSizeOverride = -1) const {
        std::vector<std::uint8_t> out = bytes_;
        if (out.size() >= 8) {
            const auto size =
                static_cast<std::uint32_t>(riffSizeOverride >= 0 ? riffSizeOverride : out.size() - 8);
            for (int i = 0; i < 4; ++i) {
                out[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
            }
        }
        return out;
    }

  private:
    std::vector<std::uint8_t> bytes_;
};
