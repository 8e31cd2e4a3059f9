// What a row of the toy list costs, headless: the three-piece list is opened on a catalogue of ten
// thousand toys, and its first frame after the open is stepped (where the rows' start steps run).
//
//   open_ms          the list's open: the save read, every row built, the loaded toy marked
//   first_frame_ms   the frame after it
//   heap_row_B       the heap the open leaves in use, per toy, once that frame has run
//
// bench_table measures the same list with the window against the shipped list; this one takes the
// window's drawing out, to see what the rows themselves cost.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "menu/KnotMenuControl.h"
#include "platform/core/Engine.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kToys = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettle = 150;  // the room's start and the menu's slide

double heapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A copy of the build's assets whose three-piece list holds `toys` toys, each naming a picture file of
// its own (the shipped elephant's picture: nothing here draws it).
class ManyToys {
  public:
    explicit ManyToys(int toys) {
        const fs::path source(TOYRING_BUILD_ASSETS);
        fs::copy(source, root_.path(), fs::copy_options::recursive);
        nlohmann::json catalogue;
        std::ifstream(root_.path() / "catalogue/FishingKnots.json") >> catalogue;
        std::vector<std::string> names, models, pictures;
        for (int i = 0; i < toys; ++i) {
            const std::string picture = "toy" + std::to_string(i);
            names.push_back("Toy " + std::to_string(i + 1));
            models.push_back("elephant");
            pictures.push_back(picture);
            fs::copy_file(source / "JatekKepek/elephant.png",
                          root_.path() / "JatekKepek" / (picture + ".png"));
        }
        catalogue["ThreeName"] = names;
        catalogue["ThreePrefab_name"] = models;
        catalogue["ThreeTexture_name"] = pictures;
        std::ofstream(root_.path() / "catalogue/FishingKnots.json") << catalogue.dump(2);
    }

    const fs::path& path() const { return root_.path(); }

  private:
    DataDir root_;
};

void ListOpen(benchmark::State& state) {
    static const ManyToys assets(kToys);
    for (auto _ : state) {
        state.PauseTiming();
        DataDir data;
        std::unique_ptr<engine::Engine> engine = benchEngine(assets.path(), data.path());
        if (!engine->loadScene("Menu")) {
            throw std::runtime_error("the room does not load");
        }
        KnotMenuControl* menu = engine->find<KnotMenuControl>();
        if (!menu) {
            throw std::runtime_error("the room has no menu");
        }
        menu->KnotMenuOpen();
        for (int i = 0; i < kSettle; ++i) {
            engine->frame(kFrame);
        }
        const double before = heapBytes();
        state.ResumeTiming();

        const auto open = Clock::now();
        menu->Toys3Load();
        const double openMs = millisecondsSince(open);
        const auto frame = Clock::now();
        engine->frame(kFrame);
        const double frameMs = millisecondsSince(frame);

        state.PauseTiming();
        if (menu->buttons.size() != static_cast<std::size_t>(kToys)) {
            throw std::runtime_error("the list holds " + std::to_string(menu->buttons.size()) + " buttons");
        }
        state.counters["open_ms"] = openMs;
        state.counters["first_frame_ms"] = frameMs;
        state.counters["heap_row_B"] = (heapBytes() - before) / kToys;
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(ListOpen)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
