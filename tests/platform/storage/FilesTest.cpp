/*
 * Exercises Files on a temporary folder: a test prepares files, calls one operation, then checks
 * the disk through separate helpers and the log through take(). Google Test builds the fixture
 * anew for each test, so log, writer and folder are not shared between tests. Failed writes are
 * provoked by process limits or by something standing in the way, or injected through a callback.
 * The cleanup test forks a child to get the id of an ended process, since the names of temporary
 * files carry their writer's id.
 */
#include "platform/storage/Files.h"

#include "platform/storage/TestFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>

namespace engine {
namespace {

using test::hasErrorWith;
using test::namesIn;
using test::readFile;
using test::TempDir;
using test::writeFile;

class FilesTest : public ::testing::Test {
  protected:
    FilesTest() { log.setEcho(false); }

    // Must stay above `files`, which is initialised from it: members are built in the order of
    // their declaration.
    Log log;
    Files files{log};
    TempDir dir;
};

TEST_F(FilesTest, KeepsTheTwoFolders) {
    files.setPersistentDataDir("/data/persistent");
    files.setAppDataDir("/data/app");
    EXPECT_EQ(files.persistentDataDir(), "/data/persistent");
    EXPECT_EQ(files.appDataDir(), "/data/app");
}

TEST_F(FilesTest, ReadsBackTheTextItWroteIntoNewFolders) {
    const auto path = dir / "a/b/player.txt";
    ASSERT_TRUE(files.writeText(path, "árvíztűrő tükörfúrógép"));
    EXPECT_EQ(readFile(path), "árvíztűrő tükörfúrógép");  // no byte-order mark, no line break
    EXPECT_EQ(files.readText(path), "árvíztűrő tükörfúrógép");
    EXPECT_TRUE(log.take().empty());
}

TEST_F(FilesTest, WriteTextTruncatesALongerFile) {
    const auto path = dir / "player.txt";
    // The first text is the longer one, so a write that did not truncate would leave its tail
    // behind "short".
    ASSERT_TRUE(files.writeText(path, "a much longer text than the next one"));
    ASSERT_TRUE(files.writeText(path, "short"));
    EXPECT_EQ(readFile(path), "short");
}

TEST_F(FilesTest, ReadTextSkipsOnlyALeadingByteOrderMark) {
    const auto path = dir / "bom.txt";
    // A hex escape takes in as many hex digits as follow it; 'k' is none, so the first mark ends
    // where it should.
    writeFile(path, "\xEF\xBB\xBFkey\xEF\xBB\xBF");
    EXPECT_EQ(files.readText(path), "key\xEF\xBB\xBF");
    writeFile(path, "\xEF\xBB\xBF");
    // A file holding nothing but the mark reads as empty text, which is distinct from the nullopt
    // of a failed read.
    EXPECT_EQ(files.readText(path), "");
}

TEST_F(FilesTest, ReadTextOfAMissingFileLogsItsPath) {
    const auto path = dir / "missing.txt";
    EXPECT_EQ(files.readText(path), std::nullopt);
    EXPECT_TRUE(hasErrorWith(log.take(), {path.string(), "No such file"}));
}

TEST_F(FilesTest, ReadTextOfAFolderFails) {
    EXPECT_EQ(files.readText(dir.path()), std::nullopt);
    EXPECT_TRUE(hasErrorWith(log.take(), {dir.path().string()}));
}

TEST_F(FilesTest, ExistsOnlyForFiles) {
    writeFile(dir / "file", "x");
    EXPECT_TRUE(files.exists(dir / "file"));
    EXPECT_FALSE(files.exists(dir / "missing"));
    EXPECT_FALSE(files.exists(dir.path()));
    // Asking about a missing file or a folder is no error, so nothing may be logged.
    EXPECT_TRUE(log.take().empty());
}

TEST_F(FilesTest, WriteBytesWritesEveryByte) {
    const std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', 0x00, 0xff, 0x00};
    const auto path = dir / "Images/SavedScreen.png";
    ASSERT_TRUE(files.writeBytes(path, bytes));
    // The length is given because the data holds zero bytes: without it the string would end after
    // the first four of its seven bytes.
    EXPECT_EQ(readFile(path), std::string("\x89PNG\0\xff\0", 7));
}

TEST_F(FilesTest, AWriteIntoAFileLogsThePath) {
    writeFile(dir / "file", "x");
    const auto path = dir / "file/player.txt";
    EXPECT_FALSE(files.writeText(path, "text"));
    EXPECT_TRUE(hasErrorWith(log.take(), {path.string()}));
}

TEST_F(FilesTest, WriteAtomicallyReplacesTheFileAndLeavesNothingBeside) {
    const auto path = dir / "prefs.json";
    writeFile(path, "old content, longer than the new");
    ASSERT_TRUE(files.writeAtomically(path, std::string_view("new")));
    EXPECT_EQ(readFile(path), "new");
    // A temporary file left beside the target would show up here as a second name.
    EXPECT_EQ(namesIn(dir.path()), std::set<std::string>{"prefs.json"});
    EXPECT_TRUE(log.take().empty());
}

TEST_F(FilesTest, WriteAtomicallyCreatesTheFileAndItsFolders) {
    const auto path = dir / "new/folder/prefs.json";
    const std::vector<std::uint8_t> bytes = {'{', '}'};
    ASSERT_TRUE(files.writeAtomically(path, bytes));
    EXPECT_EQ(readFile(path), "{}");
    EXPECT_EQ(namesIn(path.parent_path()), std::set<std::string>{"prefs.json"});
}

// The lowest free descriptor number: a descriptor limit of that number lets no file be opened.
rlim_t noNewDescriptor() {
    // dup() takes the lowest free number, so all below it are in use. RLIMIT_NOFILE is one more
    // than the highest number allowed: if dup() gives 5, a limit of 5 permits 0 to 4, which are
    // taken.
    const int fd = ::dup(0);
    ::close(fd);
    return static_cast<rlim_t>(fd);
}

// Far below the 1000 bytes the test writes, so the file can begin to grow before the limit stops
// it. A function, to fit the same parameter as noNewDescriptor.
rlim_t sixteenBytes() {
    return 16;
}

// A limit of this process's resources, in force for the life of the object. The tests run as root on
// CI, where a read-only folder does not stop a write; limits hold for root too. The sanitizers need
// descriptors of their own, so nothing but the write under test runs within a limit.
class ScopedLimit {
  public:
    // A negative `resource` makes the object do nothing, and `soft` may then be null. Otherwise
    // `soft` is called here and not earlier, because the lowest free descriptor depends on what is
    // open at this moment.
    ScopedLimit(int resource, rlim_t (*soft)()) : resource_(resource) {
        if (resource_ < 0) {
            return;
        }
        ::getrlimit(resource_, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without privileges.
        limit.rlim_cur = soft();
        ok_ = ::setrlimit(resource_, &limit) == 0;
    }
    // A copy would put the old limit back a second time, at the end of its own life.
    ScopedLimit(const ScopedLimit&) = delete;
    ScopedLimit& operator=(const ScopedLimit&) = delete;
    ~ScopedLimit() {
        if (resource_ >= 0) {
            ::setrlimit(resource_, &old_);
        }
    }

    bool ok() const { return resource_ < 0 || ok_; }

  private:
    int resource_;
    rlimit old_{};
    bool ok_ = false;
};

TEST_F(FilesTest, AFailedAtomicWriteLeavesTheFileAsItWasAndNoTemporaryFile) {
    struct Case {
        const char* name;
        const char* target;
        // Runs before the limit is in force, so it can create files freely.
        std::function<void(const TempDir&)> prepare;
        int limitedResource;  // -1: none
        rlim_t (*limit)();
    };
    const auto oldTarget = [](const TempDir& d) { writeFile(d / "prefs.json", "old"); };
    const std::vector<Case> cases = {
        {"the temporary file cannot be created", "prefs.json", oldTarget, RLIMIT_NOFILE, noNewDescriptor},
        {"the write stops half way", "prefs.json", oldTarget, RLIMIT_FSIZE, sixteenBytes},
        {"the rename fails (a folder is in the way)", "prefs.json",
         [](const TempDir& d) {
             // A file cannot be renamed onto a folder. The file inside gives the later check some
             // content to compare.
             std::filesystem::create_directory(d / "prefs.json");
             writeFile(d / "prefs.json/inside", "old");
         },
         -1, nullptr},
        {"the folder cannot be created (a file is in the way)", "data/prefs.json",
         [](const TempDir& d) { writeFile(d / "data", "old"); }, -1, nullptr},
    };
    // Past the file size limit, write() fails with EFBIG once SIGXFSZ no longer ends the process.
    const sighandler_t oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    const std::string bytes(1000, 'n');
    // Reached before any limit: the sanitizer checks a member access through the fixture with a pipe,
    // which cannot be made while no new descriptor can.
    Files& writer = files;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that what one case leaves cannot count in the next.
        TempDir caseDir;
        const auto target = caseDir / c.target;
        c.prepare(caseDir);
        bool limited = false;
        // Starts as true, so the expectation below holds only if the write really reported
        // failure.
        bool written = true;
        {
            // The inner block ends the limit straight after the write. The results go into plain
            // variables, and the assertions, which may need descriptors, follow once the old limit
            // is back.
            const ScopedLimit limit(c.limitedResource, c.limit);
            limited = limit.ok();
            written = writer.writeAtomically(target, bytes);
        }
        ASSERT_TRUE(limited);
        EXPECT_FALSE(written);
        EXPECT_TRUE(hasErrorWith(log.take(), {target.string()}));
        const auto names = namesIn(caseDir.path());
        // Each case prepares exactly one entry at the top of its folder, so a second would be a
        // leftover.
        ASSERT_EQ(names.size(), 1u);
        const auto kept = caseDir / *names.begin();
        // Only the rename case keeps a folder here; in the last case the entry is the file `data`
        // that blocked the way.
        EXPECT_EQ(readFile(std::filesystem::is_directory(kept) ? kept / "inside" : kept), "old");
    }
    ::signal(SIGXFSZ, oldHandler);
}

TEST_F(FilesTest, AnInjectedFaultFailsEachWriteAsAFullDiskWould) {
    writeFile(dir / "prefs.json", "old");
    writeFile(dir / "player.txt", "old");
    std::vector<std::filesystem::path> asked;
    files.setWriteFault([&asked](const std::filesystem::path& target) {
        asked.push_back(target);
        // The callback's result is taken as an errno value, whose system text the log lines must
        // then contain.
        return ENOSPC;
    });
    EXPECT_FALSE(files.writeAtomically(dir / "prefs.json", std::string_view("new")));
    EXPECT_FALSE(files.writeText(dir / "player.txt", "new"));
    // The callback is asked once for each write, in order, and sees the final target even when the
    // write is atomic.
    EXPECT_EQ(asked, (std::vector<std::filesystem::path>{dir / "prefs.json", dir / "player.txt"}));
    const auto lines = log.take();
    EXPECT_TRUE(hasErrorWith(lines, {(dir / "prefs.json").string(), "No space left on device"}));
    EXPECT_TRUE(hasErrorWith(lines, {(dir / "player.txt").string(), "No space left on device"}));
    EXPECT_EQ(readFile(dir / "prefs.json"), "old");
    EXPECT_EQ(namesIn(dir.path()), (std::set<std::string>{"prefs.json", "player.txt"}));

    // An empty function removes the fault, so the same write now succeeds.
    files.setWriteFault({});
    EXPECT_TRUE(files.writeAtomically(dir / "prefs.json", std::string_view("new")));
    EXPECT_EQ(readFile(dir / "prefs.json"), "new");
}

// The id of a process that has ended (until the system hands the number out again).
pid_t endedProcess() {
    const pid_t child = ::fork();
    // _exit() skips the exit handlers and the flushing of buffers copied from the parent, which
    // could print test output twice.
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // The child has been waited for by now; until then its id would still exist as a zombie's.
    return child;
}

TEST_F(FilesTest, OnlyTemporaryFilesOfEndedWritersAreRemoved) {
    const std::string ended = std::to_string(endedProcess());
    const std::string own = std::to_string(::getpid());
    // To be removed, a name needs text before `.tmp-`, then a process id and a counter, both in
    // digits, and nothing after. The rows marked false each break one part, or name a living
    // process; 1234567890123 is too large for a 32-bit id.
    const struct {
        std::string name;
        bool removed;
    } files_in_folder[] = {
        {"prefs.json.tmp-" + ended + "-0", true},
        {"player.txt.tmp-" + own + "-12", true},  // this process has written nothing yet
        {"prefs.json.tmp-1-0", false},            // process 1 runs as long as the system does
        {"prefs.json", false},
        {"player.txt", false},
        {"notes.tmp", false},
        {"prefs.json.tmp-x" + ended + "-0", false},
        {"prefs.json.tmp-" + ended + "-", false},
        {"prefs.json.tmp-" + ended + "-0.bak", false},
        {"prefs.json.tmp-1234567890123-0", false},
        {".tmp-" + ended + "-0", false},
    };
    for (const auto& f : files_in_folder) {
        writeFile(dir / f.name, "half");
    }
    // Folders and what is inside subfolders are never temporary files of this folder.
    std::filesystem::create_directories(dir / ("sub.tmp-" + ended + "-0"));
    // This name would match in the folder itself, so its survival shows that subfolders are not
    // searched.
    writeFile(dir / ("sub.tmp-" + ended + "-0") / ("prefs.json.tmp-" + ended + "-1"), "half");

    EXPECT_EQ(files.removeStaleTemporaries(dir.path()), 2);
    const std::set<std::string> names = namesIn(dir.path());
    for (const auto& f : files_in_folder) {
        EXPECT_EQ(names.count(f.name) == 0, f.removed) << f.name;
    }
    EXPECT_TRUE(
        std::filesystem::exists(dir / ("sub.tmp-" + ended + "-0") / ("prefs.json.tmp-" + ended + "-1")));
    const auto lines = log.take();
    // Two files were removed but one line is logged: it is written per call and names the folder.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find(dir.path().string()), std::string::npos);

    EXPECT_EQ(files.removeStaleTemporaries(dir.path()), 0);
    // A missing folder counts as nothing to remove, without an error.
    EXPECT_EQ(files.removeStaleTemporaries(dir / "missing"), 0);
    EXPECT_TRUE(log.take().empty());
}

}  // namespace
}  // namespace engine
