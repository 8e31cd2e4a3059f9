// The heap over toy switches, headless: the room opens with its first toy, then every toy of the
// assets is loaded in turn and the first one again, twice over. A toy's materials, pictures and files
// are freed when it goes, so each round ends where the first open left the heap, give or take the
// allocator's slack, however many toys were visited. The time is that of both rounds.
//
//   heap_open_KiB    heap in use with the room and its first toy
//   heap_round1_KiB  after the first round, back on the first toy
//   heap_round2_KiB  after the second round
//   toys             the toys visited in a round

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "menu/KnotMenuControl.h"
#include "platform/core/Engine.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFramesPerLoad = 600;

double heapKiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1024.0;
}

std::vector<std::string> toyModels() {
    std::vector<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(TOYRING_BUILD_ASSETS) / "Jatekok")) {
        if (entry.path().extension() == ".json") {
            names.push_back(entry.path().stem().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class Room {
  public:
    Room() {
        engine_ = benchEngine(TOYRING_BUILD_ASSETS, data_.path());
        if (!engine_->loadScene("Menu")) {
            throw std::runtime_error("the room does not load");
        }
        menu_ = engine_->find<KnotMenuControl>();
        if (!menu_) {
            throw std::runtime_error("the room has no menu");
        }
        settle();
    }
    ~Room() { engine_.reset(); }

    const std::string& toy() const { return menu_->oldname; }

    // Loads the toy and runs until its board has started and allows the next load.
    void load(const std::string& name) {
        menu_->LoadCsomo(name);
        settle();
    }

  private:
    void settle() {
        for (int i = 0; i < kMaxFramesPerLoad && !menu_->loadpossible; ++i) {
            engine_->frame(kFrame);
        }
        engine_->frame(kFrame);
        engine_->log().take();
    }

    DataDir data_;
    std::unique_ptr<engine::Engine> engine_;
    KnotMenuControl* menu_ = nullptr;
};

void ToySwitchRounds(benchmark::State& state) {
    const std::vector<std::string> toys = toyModels();
    for (auto _ : state) {
        state.PauseTiming();
        Room room;
        const std::string first = room.toy();
        const double open = heapKiB();
        std::vector<double> rounds;
        state.ResumeTiming();
        for (int round = 0; round < 2; ++round) {
            for (const std::string& toy : toys) {
                room.load(toy);
            }
            room.load(first);
            state.PauseTiming();
            rounds.push_back(heapKiB());
            state.ResumeTiming();
        }
        state.counters["heap_open_KiB"] = open;
        state.counters["heap_round1_KiB"] = rounds[0];
        state.counters["heap_round2_KiB"] = rounds[1];
        state.counters["toys"] = static_cast<double>(toys.size());
    }
}
BENCHMARK(ToySwitchRounds)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
