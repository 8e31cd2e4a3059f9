// The window backend's speed and memory against their floors, one line a measure:
//
//   measure | project median | floor median | ratio | goal
//
// Every figure is a whole process (the game, bench_game or bench_bare), run in turns with its floor so
// that a machine that slows down meanwhile slows both; each figure is the median of the runs. The
// toy list is measured on a catalogue of ten thousand toys with pictures of their own, written here
// into a copy of the build's assets, against the shipped catalogue's list.
//
//   bench_table [--runs N] [MEASURE...]     (N = 5 unless given; every measure unless named:
//                                          start, frame, list, memory, capture)
//
// Drawing goes through SDL's offscreen driver and llvmpipe, two threads, unless the environment says
// otherwise.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/encoding/Png.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The window the game opens on the offscreen driver's display, and the one it asks for on a larger one.
constexpr int kSmall[2] = {921, 691};
constexpr int kLarge[2] = {1280, 960};
constexpr int kListToys = 10000;
constexpr int kFrames = 200;

// What run() learns of one finished process: everything it wrote to standard output, its wall time
// from before the fork until it was reaped, and its peak resident memory.
struct Run {
    std::string out;
    double seconds = 0.0;
    double peakMiB = 0.0;
};

// Where the programs' log lines go, so that the table stays readable; shown when one fails.
fs::path errorLog = "/dev/null";

// The last 2000 bytes of a file: a log of 5000 bytes is returned from offset 3000, a shorter one
// whole. A file that cannot be opened gives an empty string.
std::string tail(const fs::path& file) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.substr(text.size() > 2000 ? text.size() - 2000 : 0);
}

// Runs a program to its end, its standard output kept.
Run run(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        throw std::runtime_error("no pipe");
    }
    // The clock starts before the fork, so creating the process, loading it and its exit all count
    // in the figure, for the project and for the floor alike.
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(::open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        // The pointers borrow from args, which the child has in its own copy of memory; they need
        // to last only until execv replaces the process. execv finds the end of the list by the
        // null pointer pushed last.
        std::vector<char*> argv;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        // Reached only if execv failed. Descriptor 2 is the error log by now, so the reason turns
        // up in the text that tail() adds to the parent's exception.
        std::perror(argv[0]);
        // _Exit leaves without running destructors or flushing stdio, so the child neither removes
        // the parent's work folder nor prints a second copy of table text still buffered at the
        // fork.
        std::_Exit(127);
    }
    ::close(pipeFds[1]);
    Run result;
    char buffer[4096];
    // The output is drained before the wait: a child that filled the pipe would block on writing
    // and never exit. The loop ends once every write end is closed, which is why the parent gives
    // up its own first.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        result.out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Linux reports ru_maxrss in KiB, so 204800 becomes 200 MiB. wait4 is used because it gives
    // the usage of this one child, not a total over all the children so far.
    result.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // Death by a signal counts as a failure too. The message shows the raw wait status, in which
    // an exit code of 1 reads as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(args[0] + " failed (status " + std::to_string(status) + "):\n" +
                                 tail(errorLog));
    }
    return result;
}

// Reads numbers separated by white space and stops at the first thing that is not one: "12.5 3.1"
// gives two values, an empty text none.
std::vector<double> numbers(const std::string& text) {
    std::istringstream in(text);
    std::vector<double> values;
    for (double v; in >> v;) {
        values.push_back(v);
    }
    return values;
}

// Sorts its own copy, so the caller's order stays. With an even count it takes the upper of the
// two middle values: of four, the third.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// One line of the table. Both figures must be in the same unit, as print() divides one by the
// other; the goal is only text, and no figure is checked against it.
struct Row {
    std::string measure;
    std::string unit;
    double project;
    double floor;
    std::string goal;
};

void print(const Row& row) {
    std::printf("| %s | %.3f %s | %.3f %s | %.2f× | %s |\n", row.measure.c_str(), row.project,
                row.unit.c_str(), row.floor, row.unit.c_str(), row.project / row.floor, row.goal.c_str());
    // Each row appears as soon as its measure is done, even when the output goes to a file or a
    // pipe.
    std::fflush(stdout);
}

class Bench {
  public:
    Bench(fs::path dir, int runs) : dir_(std::move(dir)), runs_(runs) {
        work_ = fs::temp_directory_path() / ("toyring-table-" + std::to_string(::getpid()));
        fs::create_directories(work_);
        errorLog = work_ / "stderr.log";
        manyToys_ = catalogueAssets("assets-many", kListToys);
    }
    ~Bench() {
        std::error_code ignored;
        fs::remove_all(work_, ignored);
    }

    // Against the bare program's start and peak, and for reference the bare program that also draws a
    // flat layer: what the driver costs any program that draws at all (it compiles the layer's code in
    // its first frame), which the game's figures cannot go below.
    void startUpAndPeak() {
        std::vector<double> game, bare, flat, gamePeak, barePeak, flatPeak;
        const std::string w = std::to_string(kSmall[0]);
        const std::string h = std::to_string(kSmall[1]);
        for (int i = 0; i < runs_; ++i) {
            const Run b = run({exe("bench_bare"), "startup", w, h});
            const Run g = run({kGame, "--frames", "1", "--data-dir", freshData()});
            const Run f = run({exe("bench_bare"), "first-flat", w, h});
            bare.push_back(b.seconds);
            game.push_back(g.seconds);
            flat.push_back(f.seconds);
            barePeak.push_back(b.peakMiB);
            gamePeak.push_back(run({kGame, "--frames", "60", "--data-dir", freshData()}).peakMiB);
            flatPeak.push_back(run({exe("bench_bare"), "flat", w, h, "50"}).peakMiB);  // 60 frames drawn
        }
        start_ = {"start to first frame and exit, 921 × 691", "s", median(game), median(bare), "≤ 2×"};
        startFloor_ = {"  (for reference: bare, its first frame one flat layer)", "s", median(flat),
                       median(bare), "—"};
        peak_ = {"peak memory, window (60 frames)", "MiB", median(gamePeak), median(barePeak), "≤ 1.3×"};
        peakFloor_ = {"  (for reference: bare, 60 frames of one flat layer)", "MiB", median(flatPeak),
                      median(barePeak), "—"};
        print(start_);
        print(startFloor_);
    }

    void frames(const int size[2]) {
        const std::string w = std::to_string(size[0]);
        const std::string h = std::to_string(size[1]);
        const std::string n = std::to_string(kFrames);
        std::vector<double> detailed, simple, flat, clear;
        for (int i = 0; i < runs_; ++i) {
            flat.push_back(number(run({exe("bench_bare"), "flat", w, h, n}).out, 0));
            clear.push_back(number(run({exe("bench_bare"), "clear", w, h, n}).out, 0));
            detailed.push_back(number(run({exe("bench_game"), "frame", kAssets, w, h, n}).out, 0));
            simple.push_back(number(run({exe("bench_game"), "frame-simple", kAssets, w, h, n}).out, 0));
        }
        print({"steady frame, room with the toy, detailed graphics, " + w + " × " + h, "ms", median(detailed),
               median(flat), "≤ 4×"});
        print({"steady frame, room with the toy, simple graphics, " + w + " × " + h, "ms", median(simple),
               median(flat), "≤ 3×"});
        print({"  (for reference: a clear alone, " + w + " × " + h + ")", "ms", median(clear), median(flat),
               "—"});
    }

    // The list of many toys against the shipped one: a steady frame with it open, its first open in
    // frames of the shipped list, and the whole run's peak memory.
    void list() {
        const std::string w = std::to_string(kSmall[0]);
        const std::string h = std::to_string(kSmall[1]);
        const std::string n = std::to_string(kFrames);
        std::vector<double> first, many, shipped, manyPeak, shippedPeak;
        for (int i = 0; i < runs_; ++i) {
            const Run s = run({exe("bench_game"), "list", kAssets, w, h, n});
            const Run m = run({exe("bench_game"), "list", manyToys_.string(), w, h, n});
            shipped.push_back(number(s.out, 1));
            first.push_back(number(m.out, 0));
            many.push_back(number(m.out, 1));
            shippedPeak.push_back(s.peakMiB);
            manyPeak.push_back(m.peakMiB);
        }
        const std::string toys = std::to_string(kListToys);
        print({"frame with the list of " + toys + " toys open", "ms", median(many), median(shipped),
               "≤ 1.3× (the shipped list)"});
        print({"first open of that list", "ms", median(first), median(shipped),
               "≤ 5× (a frame of the shipped list)"});
        print({"peak memory with that list open", "MiB", median(manyPeak), median(shippedPeak),
               "≤ 1.3× (the shipped list)"});
    }

    // RSS after 100 and after 1000 frames stepped through the console over the window.
    void memory() {
        std::vector<double> at100, at1000;
        // At most three runs, whatever --runs asks for: 5 gives 3, 2 gives 2. Each one steps a
        // game through 1000 frames.
        for (int i = 0; i < std::min(runs_, 3); ++i) {
            const auto [a, b] = consoleMemory();
            at100.push_back(a);
            at1000.push_back(b);
        }
        // The floor is the same process at an earlier moment, so the ratio shows growth over the
        // 900 frames between the readings.
        print({"RSS after 1000 frames of the windowed console (vs after 100)", "MiB", median(at1000),
               median(at100), "≤ 1.1×"});
    }

    void capture() {
        std::vector<double> game, libpng;
        for (int i = 0; i < runs_; ++i) {
            // The count of 5 is captures within one process, and bench_game already prints medians
            // over them; the medians below are then taken over the processes.
            const std::string out = run({exe("bench_game"), "capture", kAssets, std::to_string(kSmall[0]),
                                         std::to_string(kSmall[1]), "5"})
                                        .out;
            game.push_back(number(out, 0));
            libpng.push_back(number(out, 1));
        }
        print({"screen capture 2732 × 2048 from 921 × 691", "ms", median(game), median(libpng),
               "≤ 1.1× (libpng alone)"});
    }

    void peak() {
        print(peak_);
        print(peakFloor_);
    }

  private:
    static constexpr const char* kGame = TOYRING_GAME;
    static constexpr const char* kAssets = TOYRING_BUILD_ASSETS;

    std::string exe(const char* name) const { return (dir_ / name).string(); }

    // Takes the value at a position counted from 0. Output with too few numbers throws and quotes
    // the text, so a program that answers differently stops the table.
    static double number(const std::string& out, std::size_t at) {
        const std::vector<double> values = numbers(out);
        if (at >= values.size()) {
            throw std::runtime_error("unexpected answer: " + out);
        }
        return values[at];
    }

    // The counter gives every call a new empty folder, so no game process finds what an earlier
    // one saved. They all go with the work folder.
    std::string freshData() {
        const fs::path dir = work_ / ("data-" + std::to_string(dataCount_++));
        fs::create_directories(dir);
        return dir.string();
    }

    // A copy of the build's assets whose default catalogue lists `toys` three-piece toys, each with a
    // picture of its own (all of them the elephant's model, which the list does not open).
    fs::path catalogueAssets(const std::string& name, int toys) const {
        const fs::path root = work_ / name;
        // The whole tree is copied so that the edits below never touch the build's own assets.
        fs::copy(kAssets, root, fs::copy_options::recursive);
        nlohmann::json catalogue;
        std::ifstream(root / "catalogue/FishingKnots.json") >> catalogue;
        std::vector<std::string> names, models, pictures;
        engine::Log log;
        log.setEcho(false);
        for (int i = 0; i < toys; ++i) {
            char picture[32];
            std::snprintf(picture, sizeof picture, "toy%04d", i);
            names.push_back(std::string("Toy ") + std::to_string(i + 1));
            models.push_back("elephant");
            pictures.push_back(picture);
            writePicture(root / "JatekKepek" / (std::string(picture) + ".png"), i, log);
        }
        // The three lists run in parallel: index i in each describes the same toy, so they must
        // stay equally long. For i = 7 that is "Toy 8", "elephant" and "toy0007". The rest of the
        // catalogue is kept as read.
        catalogue["ThreeName"] = names;
        catalogue["ThreePrefab_name"] = models;
        catalogue["ThreeTexture_name"] = pictures;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any game reads it.
        std::ofstream(root / "catalogue/FishingKnots.json") << catalogue.dump(2);
        return root;
    }

    // 256 × 256, as the shipped toy pictures are; a colour and stripes of its own, so that no two match.
    static void writePicture(const fs::path& file, int index, engine::Log& log) {
        constexpr int kSide = 256;
        std::vector<std::uint8_t> rgba(std::size_t{kSide} * kSide * 4);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                std::uint8_t* p = &rgba[(std::size_t(y) * kSide + std::size_t(x)) * 4];
                // Diagonal bands, 8 to 20 pixels wide depending on the index, and shifted by it.
                // For index 0, x + y from 0 to 7 is a bright band and 8 to 15 a dark one.
                const bool stripe = ((x + y + index) / (8 + index % 13)) % 2 == 0;
                // The cast keeps the low eight bits: index 7 gives 259, stored as 3.
                p[0] = static_cast<std::uint8_t>(index * 37);
                p[1] = static_cast<std::uint8_t>(stripe ? 220 : index * 11);
                p[2] = static_cast<std::uint8_t>(x ^ y);
                p[3] = 255;
            }
        }
        const auto png = engine::encodePng(kSide, kSide, engine::PixelFormat::Rgba8, rgba, log);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }

    static double residentMiB(pid_t pid) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmRSS:", 0) == 0) {
                // The line looks like "VmRSS:  204800 kB". Past the six characters of the label,
                // stod skips the blanks and stops before the unit, giving 204800 and so 200 MiB.
                return std::stod(line.substr(6)) / 1024.0;
            }
        }
        throw std::runtime_error("no VmRSS for the game");
    }

    // Keeps one game alive between two readings, which run() cannot do, with one pipe feeding its
    // standard input and another bringing back its answers.
    std::pair<double, double> consoleMemory() {
        int toGame[2];
        int fromGame[2];
        if (::pipe(toGame) != 0 || ::pipe(fromGame) != 0) {
            throw std::runtime_error("no pipe");
        }
        const std::string data = freshData();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::dup2(toGame[0], 0);
            ::dup2(fromGame[1], 1);
            ::dup2(::open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            // The originals go once they are duplicated. If the child kept toGame[1], it would
            // hold open the write end of its own input and never see that input end.
            for (int fd : {toGame[0], toGame[1], fromGame[0], fromGame[1]}) {
                ::close(fd);
            }
            ::execl(kGame, kGame, "--console", "--data-dir", data.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(toGame[0]);
        ::close(fromGame[1]);
        FILE* in = ::fdopen(fromGame[0], "r");
        // Sends one command and blocks until one line comes back. That wait ties the readings to
        // the stepping: memory is read only after the console has answered. An answer must fit the
        // buffer, or its rest would be read as the next one.
        const auto ask = [&](const std::string& command) {
            const std::string line = command + "\n";
            if (::write(toGame[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
                throw std::runtime_error("the console does not listen");
            }
            char answer[512];
            if (!std::fgets(answer, sizeof answer, in)) {
                throw std::runtime_error("the console did not answer " + command);
            }
        };
        ask("step 100");
        const double at100 = residentMiB(pid);
        // These come on top of the first 100, so the second reading is at frame 1000.
        ask("step 900");
        const double at1000 = residentMiB(pid);
        ask("quit");
        ::close(toGame[1]);
        // Closes fromGame[0] as well, which the FILE took over from fdopen.
        std::fclose(in);
        int status = 0;
        ::waitpid(pid, &status, 0);
        return {at100, at1000};
    }

    fs::path dir_;
    int runs_;
    fs::path work_;
    fs::path manyToys_;
    int dataCount_ = 0;
    Row start_, startFloor_, peak_, peakFloor_;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::vector<std::string> measures;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            // atoi gives 0 for text that is not a number, and max turns that, or a negative count,
            // into one run. A --runs with nothing after it falls through to the usage message.
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "start" || arg == "frame" || arg == "list" || arg == "memory" || arg == "capture") {
            measures.push_back(arg);
        } else {
            std::fprintf(stderr, "usage: bench_table [--runs N] [start|frame|list|memory|capture...]\n");
            return 2;
        }
    }
    // With no names given every measure is wanted. Only membership counts, so a repeated name runs
    // once and the order of the rows is the one below.
    const auto wanted = [&](const char* measure) {
        return measures.empty() || std::find(measures.begin(), measures.end(), measure) != measures.end();
    };
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::setenv("LP_NUM_THREADS", "2", 0);
    // Read back after the setenv calls, which fill in only what is unset, so the line shows the
    // values the started programs inherit.
    std::printf("%u cores, LP_NUM_THREADS=%s, SDL_VIDEODRIVER=%s, %d runs a figure\n\n",
                std::thread::hardware_concurrency(), std::getenv("LP_NUM_THREADS"),
                std::getenv("SDL_VIDEODRIVER"), runs);
    std::printf("| measure | project | floor | ratio | goal |\n|---|---|---|---|---|\n");
    try {
        // The bench programs are looked for beside this one. Bench lives inside the try block, so
        // its work folder is removed before a failure is reported.
        Bench bench{fs::path(argv[0]).parent_path(), runs};
        if (wanted("start")) {
            bench.startUpAndPeak();
        }
        if (wanted("frame")) {
            bench.frames(kSmall);
            bench.frames(kLarge);
        }
        if (wanted("list")) {
            bench.list();
        }
        if (wanted("memory")) {
            bench.memory();
        }
        if (wanted("capture")) {
            bench.capture();
        }
        if (wanted("start")) {
            bench.peak();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_table: %s\n", e.what());
        return 1;
    }
    return 0;
}
