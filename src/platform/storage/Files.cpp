#include "platform/storage/Files.h"

#include "platform/core/Log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Both the maker of temporary names and their parser use this mark, so the two stay in step.
constexpr std::string_view kTemporaryMark = ".tmp-";

std::string reason(int error) {
    return std::strerror(error);
}

std::string_view asChars(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A file descriptor that is closed when it goes out of scope, unless close() was called to see the error.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    // The source is left with -1, so just one of the two objects closes the descriptor.
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    bool isOpen() const { return fd_ >= 0; }
    int get() const { return fd_; }

    // 0, or the errno of a failed close (for a written file, a late write error can surface here).
    int close() {
        const int result = ::close(fd_);
        // Cleared even when the close failed: the number may already belong to another file, and
        // the destructor must not close it again.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

// 0, or the errno of the write that failed; goes on after short writes and interrupted calls.
int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // A short write moves the start forward: if 4096 of 10000 bytes went out, the next call
        // offers the remaining 5904.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// 0, or the errno of the read that failed.
template <class Bytes>
int readAll(int fd, Bytes& out) {
    struct stat status {};
    // The size only saves reallocations. Reading goes on until read returns 0, so a file that
    // grows, or one that reports size 0, is still read to its end.
    if (::fstat(fd, &status) == 0 && status.st_size > 0) {
        out.reserve(static_cast<std::size_t>(status.st_size));
    }
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof(buffer));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (got == 0) {
            return 0;
        }
        out.insert(out.end(), buffer, buffer + got);
    }
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The writer's process id in a name createTemporary made ("<file>.tmp-<pid>-<n>"), 0 for any other
// name, and for one of another file than `target` when a target is given.
pid_t temporaryWriter(std::string_view name, std::string_view target) {
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0 || (!target.empty() && name.substr(0, mark) != target)) {
        return 0;
    }
    const std::string_view rest = name.substr(mark + kTemporaryMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) {
        return 0;
    }
    const std::string_view pid = rest.substr(0, dash);
    // Longer than any process id: not ours, and too long to read as a number.
    if (pid.size() > 9 || !allDigits(pid) || !allDigits(rest.substr(dash + 1))) {
        return 0;
    }
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

// A process id reused by this process cannot be writing yet: nothing is written before the clean-up.
bool writerGone(pid_t pid) {
    // Signal 0 delivers nothing and only asks whether the process exists. A refusal for lack of
    // permission means that it does, so only ESRCH counts as gone.
    return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
}

// Opens a new file beside the target, with a name no other file has; sets `tempPath` to it.
FileDescriptor createTemporary(const std::filesystem::path& target, std::filesystem::path& tempPath) {
    // Shared by all calls in the process, so each attempt tries a fresh number.
    static unsigned counter = 0;
    const std::string prefix =
        target.filename().string() + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = target;
        tempPath.replace_filename(prefix + std::to_string(counter++));
        // O_EXCL makes the open fail when the name is taken, instead of opening somebody else's
        // file.
        FileDescriptor fd(::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        // Only a taken name is worth another try; any other error goes back at once as a closed
        // descriptor, with errno telling the caller why.
        if (fd.isOpen() || errno != EEXIST) {
            return fd;
        }
    }
    return FileDescriptor(-1);
}

// 0, or the errno of the step that failed: the data reach the disk before the name points at them.
int writeAndSync(FileDescriptor& fd, std::string_view bytes) {
    if (const int error = writeAll(fd.get(), bytes)) {
        return error;
    }
    // Without this flush a power cut after the rename could leave the new name on missing or
    // partial data.
    if (::fsync(fd.get()) != 0) {
        return errno;
    }
    return fd.close();
}

// 0, or the errno: makes the rename itself durable.
int syncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.isOpen()) {
        return errno;
    }
    if (::fsync(fd.get()) != 0) {
        return errno;
    }
    return fd.close();
}

}  // namespace

bool Files::exists(const std::filesystem::path& path) const {
    // With an error code the check does not throw: a path that cannot be examined counts as not
    // existing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::unordered_set<std::string> Files::fileNames(const std::filesystem::path& folder) const {
    std::unordered_set<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::error_code ignored;
        if (entries->is_regular_file(ignored)) {
            names.insert(entries->path().filename().string());
        }
    }
    return names;
}

template <class Bytes>
std::optional<Bytes> Files::readWhole(const std::filesystem::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen()) {
        // Saved first, because building the message may itself change errno.
        const int error = errno;
        log_.error("cannot open " + path.string() + ": " + reason(error));
        return std::nullopt;
    }
    Bytes bytes;
    if (const int error = readAll(fd.get(), bytes)) {
        log_.error("cannot read " + path.string() + ": " + reason(error));
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> Files::readText(const std::filesystem::path& path) {
    std::optional<std::string> text = readWhole<std::string>(path);
    // Only a mark at the very start is removed; the same bytes further on are kept as text.
    if (text && text->starts_with(kUtf8Bom)) {
        text->erase(0, kUtf8Bom.size());
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Files::readBytes(const std::filesystem::path& path) {
    // Read straight into the bytes: a font or a picture is not copied once more on its way.
    return readWhole<std::vector<std::uint8_t>>(path);
}

std::optional<std::vector<std::uint8_t>> Files::readStart(const std::filesystem::path& path,
                                                          std::size_t count) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen()) {
        const int error = errno;
        log_.error("cannot open " + path.string() + ": " + reason(error));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(count);
    std::size_t got = 0;
    // One read may return less than asked for, so it repeats until the count is reached or the
    // file ends.
    while (got < count) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, count - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            log_.error("cannot read " + path.string() + ": " + reason(error));
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    // A file shorter than the count is no error: the result just holds what there was, and an
    // empty file gives an empty vector.
    bytes.resize(got);
    return bytes;
}

Files::PlayerFile Files::readPlayerFile(const std::filesystem::path& path, std::size_t maxBytes) {
    using Found = PlayerFile::Found;
    // Without O_NONBLOCK, opening a FIFO would wait for a writer for ever.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen()) {
        const int error = errno;
        std::error_code ignored;
        if (error == ENOENT && !std::filesystem::exists(std::filesystem::symlink_status(path, ignored))) {
            return {Found::Missing, {}, "there is no file"};
        }
        // A dangling link, or a socket, which cannot be opened at all.
        return {error == ENOENT || error == ENXIO ? Found::NotAFile : Found::Unreadable, {}, reason(error)};
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        return {Found::Unreadable, {}, reason(errno)};
    }
    if (!S_ISREG(status.st_mode)) {
        return {Found::NotAFile, {}, S_ISDIR(status.st_mode) ? "it is a folder" : "it is not a regular file"};
    }
    const std::string tooLarge = "it is larger than " + std::to_string(maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        return {Found::TooLarge, {}, tooLarge};
    }
    // The size can grow while the file is read: no more than one byte past the cap is ever read.
    std::string text(maxBytes + 1, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return {Found::Unreadable, {}, reason(errno)};
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) {
        return {Found::TooLarge, {}, tooLarge};
    }
    text.resize(got);
    if (text.starts_with(kUtf8Bom)) {
        text.erase(0, kUtf8Bom.size());
    }
    return {Found::Text, std::move(text), {}};
}

std::optional<std::filesystem::path> Files::setAside(const std::filesystem::path& path, std::string& error) {
    std::error_code code;
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = path;
        aside += ".corrupt-" + std::to_string(n);
        // symlink_status, so that even a dangling link counts as taken.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, code))) {
            break;
        }
    }
    std::filesystem::rename(path, aside, code);
    if (code) {
        error = "cannot move it to " + aside.string() + ": " + code.message();
        return std::nullopt;
    }
    return aside;
}

bool Files::writeText(const std::filesystem::path& path, std::string_view utf8) {
    return writeWhole(path, utf8);
}

bool Files::writeBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return writeWhole(path, asChars(bytes));
}

bool Files::writeAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return writeAtomically(path, asChars(bytes));
}

bool Files::writeAtomically(const std::filesystem::path& path, std::string_view bytes) {
    if (!createParent(path)) {
        return false;
    }
    std::filesystem::path tempPath;
    // The temporary sits in the target's own folder because rename cannot move a file across file
    // systems.
    FileDescriptor fd = createTemporary(path, tempPath);
    if (!fd.isOpen()) {
        const int error = errno;
        log_.error("cannot write " + path.string() + ": cannot create the temporary file " +
                   tempPath.string() + ": " + reason(error) + "; the file is left as it was");
        return false;
    }
    // A non-zero result takes the same path as a failed write, so the temporary is removed and the
    // target stays untouched.
    int error = injectedFault(path);
    if (error == 0) {
        error = writeAndSync(fd, bytes);
    }
    // Rename swaps the name in one step: a reader opening the path gets either the whole old file
    // or the whole new one.
    if (error == 0 && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(tempPath.c_str());
        log_.error("cannot write " + path.string() + " (through " + tempPath.filename().string() +
                   "): " + reason(error) + "; the file is left as it was");
        return false;
    }
    // Counted as soon as the rename is done. A failed folder flush after this gives a warning and
    // still returns true.
    ++replacedFiles_;
    // The new content is in place; only its survival of a power cut is in doubt.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (const int syncError = syncFolder(folder)) {
        log_.warning("wrote " + path.string() + " but cannot flush its folder: " + reason(syncError));
    }
    return true;
}

int Files::removeStaleTemporaries(const std::filesystem::path& folder, std::string_view target) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    int removed = 0;
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const pid_t writer = temporaryWriter(entries->path().filename().string(), target);
        std::error_code ignored;
        if (writer > 0 && entries->is_regular_file(ignored) && writerGone(writer) &&
            std::filesystem::remove(entries->path(), ignored)) {
            ++removed;
        }
    }
    if (removed > 0) {
        log_.info("removed " + std::to_string(removed) +
                  " temporary file(s) that an interrupted write left in " + folder.string());
    }
    return removed;
}

bool Files::writeWhole(const std::filesystem::path& path, std::string_view bytes) {
    if (!createParent(path)) {
        return false;
    }
    // O_TRUNC empties an existing file at once, so a failure from here on does not bring the old
    // content back; writeAtomically keeps it.
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.isOpen()) {
        const int error = errno;
        log_.error("cannot open " + path.string() + " for writing: " + reason(error));
        return false;
    }
    int error = injectedFault(path);
    if (error == 0) {
        error = writeAll(fd.get(), bytes);
    }
    if (error == 0) {
        // Closed by hand, since the destructor would lose an error that shows up only now.
        error = fd.close();
    }
    if (error != 0) {
        log_.error("cannot write " + path.string() + ": " + reason(error));
        return false;
    }
    return true;
}

bool Files::createParent(const std::filesystem::path& path) {
    // A bare file name lies in the current folder, so there is nothing to create.
    if (!path.has_parent_path()) {
        return true;
    }
    std::error_code error;
    // Creates all missing levels; folders that already exist are not an error.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        log_.error("cannot write " + path.string() + ": cannot create the folder " +
                   path.parent_path().string() + ": " + error.message());
        return false;
    }
    return true;
}

}  // namespace engine
