#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"

// What every fuzz target needs around the code it feeds: a copy of the game's assets that an input
// may be written into, an empty data folder, and a fresh engine over both for each input, so that an
// input that fails once fails again when it is run alone.
class FuzzWorld {
  public:
    // Made on first use, in a folder of this process in memory (/dev/shm) or the system's temporary folder;
    // removed when the process ends normally, or by a later run when this one crashed.
    static FuzzWorld& get();
    ~FuzzWorld();

    const std::filesystem::path& assets() const { return assets_; }
    const std::filesystem::path& data() const { return data_; }

    // Writes `bytes` to `relative` under the assets copy, as an author's file would be.
    void writeAsset(const std::string& relative, std::span<const std::uint8_t> bytes);
    // Empties the data folder: what the last input left there must not shape the next one.
    void clearData();
    // A new engine over the assets copy and an emptied data folder, with the game's components
    // registered and the log kept quiet (its lines are still kept, and checked by some targets).
    std::unique_ptr<engine::Engine> engine();

  private:
    FuzzWorld();

    std::filesystem::path root_;
    std::filesystem::path assets_;
    std::filesystem::path data_;
};

// Stops the run as a crash, so that libFuzzer keeps the input: a property the target checks broke.
void fuzzCheck(bool holds, std::string_view what);

// The input as text.
inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
