#include "FuzzWorld.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/GameComponents.h"

FuzzWorld& FuzzWorld::get() {
    static FuzzWorld world;
    return world;
}

namespace {

// The game flushes every file it writes to the disk; in a folder kept in memory a flush costs nothing,
// which keeps thousands of runs a second possible.
std::filesystem::path temporaryFolder() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) {
        return "/dev/shm";
    }
    return std::filesystem::temp_directory_path();
}

constexpr std::string_view kFolderPrefix = "toyring-fuzz-";

// A run that crashes or times out ends without removing its folder: the next run removes the folders
// of runs that no longer run.
void removeFoldersOfEndedRuns(const std::filesystem::path& parent) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(parent, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kFolderPrefix)) {
            continue;
        }
        const long pid = std::strtol(name.c_str() + kFolderPrefix.size(), nullptr, 10);
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove_all(entry.path(), error);
        }
    }
}

}  // namespace

FuzzWorld::FuzzWorld() {
    removeFoldersOfEndedRuns(temporaryFolder());
    root_ = temporaryFolder() / (std::string(kFolderPrefix) + std::to_string(::getpid()));
    assets_ = root_ / "assets";
    data_ = root_ / "data";
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(data_);
    std::filesystem::copy(TOYRING_ASSETS, assets_, std::filesystem::copy_options::recursive);
}

FuzzWorld::~FuzzWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void FuzzWorld::writeAsset(const std::string& relative, std::span<const std::uint8_t> bytes) {
    const std::filesystem::path path = assets_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void FuzzWorld::clearData() {
    for (const auto& entry : std::filesystem::directory_iterator(data_)) {
        std::filesystem::remove_all(entry.path());
    }
}

std::unique_ptr<engine::Engine> FuzzWorld::engine() {
    clearData();
    auto made = makeGameEngine(assets_, data_, 1);
    made->log().setEcho(false);
    return made;
}

void fuzzCheck(bool holds, std::string_view what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
        std::abort();
    }
}
