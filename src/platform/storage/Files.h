#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class Log;

// The file system as the game sees it: two folders the app sets at start-up, and whole-file reads and
// writes that log every failure with the path and the system's reason, then return a safe value.
// Paths are full paths; callers join them to one of the two folders themselves.
class Files {
  public:
    explicit Files(Log& log) : log_(log) {}

    // Where the player's data lives between runs (SDL's pref path, or --data-dir).
    void setPersistentDataDir(std::filesystem::path dir) { persistentDataDir_ = std::move(dir); }
    const std::filesystem::path& persistentDataDir() const { return persistentDataDir_; }

    // The app's own data folder (captured pictures and the like); a setting of the app.
    void setAppDataDir(std::filesystem::path dir) { appDataDir_ = std::move(dir); }
    const std::filesystem::path& appDataDir() const { return appDataDir_; }

    // True when a file (not a folder) is at the path. Quiet: a missing file is no error.
    bool exists(const std::filesystem::path& path) const;
    // The names of the files (not folders) in a folder, read at once, for asking after thousands of
    // them; empty when the folder is missing or unreadable.
    std::unordered_set<std::string> fileNames(const std::filesystem::path& folder) const;

    // The whole file, with a leading UTF-8 byte-order mark dropped. The bytes are not checked here:
    // converting them (utf8ToUtf16) or parsing them reports text that is not UTF-8.
    std::optional<std::string> readText(const std::filesystem::path& path);
    // The whole file as it is on the disk, for binary formats (sounds).
    std::optional<std::vector<std::uint8_t>> readBytes(const std::filesystem::path& path);
    // The first `count` bytes of the file, or all of it when it is shorter: a header read without the rest.
    std::optional<std::vector<std::uint8_t>> readStart(const std::filesystem::path& path, std::size_t count);

    // What readPlayerFile found at a path. For text that comes from outside (the player's own files),
    // where a folder, a FIFO, a device or a huge file must neither hang the game nor fill its memory.
    struct PlayerFile {
        enum class Found { Text, Missing, NotAFile, TooLarge, Unreadable };
        Found found = Found::Missing;
        std::string text;    // the whole file, a leading UTF-8 byte-order mark dropped, when Text
        std::string reason;  // why it was not read, for the caller's one log line
    };
    // The text of a regular file (a link to one is followed) of at most `maxBytes` bytes. Missing when
    // nothing is at the path; NotAFile for a folder, a FIFO, a device or a dangling link, which are
    // never read from (a FIFO is opened without waiting for a writer). Logs nothing: the caller says
    // what the file was for.
    PlayerFile readPlayerFile(const std::filesystem::path& path, std::size_t maxBytes);

    // Moves whatever is at the path (a file, a folder, a link) aside to "<path>.corrupt-<n>", n the
    // first number not yet taken, so that a file the game cannot use is kept for the player and never
    // overwritten. The new path, or nullopt with the system's reason in `error`. Logs nothing.
    std::optional<std::filesystem::path> setAside(const std::filesystem::path& path, std::string& error);

    // Create or truncate, then write. Text is written as given: UTF-8, no byte-order mark added. Missing
    // parent folders are created. A failure can leave the file partly written; see writeAtomically.
    bool writeText(const std::filesystem::path& path, std::string_view utf8);
    bool writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    // Replaces the file whole or not at all: the bytes go to a temporary file in the same folder, which
    // is flushed to the disk and renamed over the target, then the folder itself is flushed. A failed
    // write leaves the target as it was and removes the temporary file. Only a crash between creating
    // and renaming the temporary file leaves it behind (named "<target name>.tmp-<pid>-<n>").
    bool writeAtomically(const std::filesystem::path& path, std::string_view bytes);
    bool writeAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

    // Removes the temporary files that writeAtomically left in `folder` (not its subfolders) when a
    // process was killed mid-write: names "<file>.tmp-<pid>-<n>" whose process no longer runs. A
    // writer that still runs keeps its file, so two games on one folder do not undo each other. With a
    // `target` name, only that file's temporaries go: a folder of the player's own holds other files.
    // Logs one line naming the folder when it removed any; returns how many it removed.
    int removeStaleTemporaries(const std::filesystem::path& folder, std::string_view target = {});

    // Stands a failing disk in for the real one, in tests: asked with the target before each write,
    // a non-zero errno makes that write fail as the disk would have (the target left as it was).
    using WriteFault = std::function<int(const std::filesystem::path& target)>;
    void setWriteFault(WriteFault fault) { writeFault_ = std::move(fault); }

    // How many files writeAtomically has replaced since the start: a platform whose storage needs a
    // flush of its own (a browser's) flushes when this moves.
    std::uint64_t replacedFiles() const { return replacedFiles_; }

  private:
    template <class Bytes>
    std::optional<Bytes> readWhole(const std::filesystem::path& path);
    bool writeWhole(const std::filesystem::path& path, std::string_view bytes);
    bool createParent(const std::filesystem::path& path);

    int injectedFault(const std::filesystem::path& path) const { return writeFault_ ? writeFault_(path) : 0; }

    Log& log_;
    WriteFault writeFault_;
    std::filesystem::path persistentDataDir_;
    std::filesystem::path appDataDir_;
    std::uint64_t replacedFiles_ = 0;
};

}  // namespace engine
