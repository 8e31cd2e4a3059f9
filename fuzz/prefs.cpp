// The preference file: open it, flush it, open it again; the store opens as it was flushed.
#include <nlohmann/json.hpp>

#include "FuzzWorld.h"
#include "platform/core/Log.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"

namespace {

nlohmann::json storeOf(engine::Files& files, engine::Log& log, const std::filesystem::path& path) {
    engine::Preferences prefs(files, log);
    prefs.open(path);
    nlohmann::json store;
    prefs.toJson(store);
    return store;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld& world = FuzzWorld::get();
    world.clearData();
    const std::filesystem::path path = world.data() / "prefs.json";
    engine::Log log;
    log.setEcho(false);
    engine::Files files(log);
    files.writeText(path, asText(data, size));

    nlohmann::json first;
    {
        engine::Preferences prefs(files, log);
        prefs.open(path);
        // A change and its undoing make the store dirty, so that flush writes it. The input may hold
        // the key too: the store is taken after the undoing.
        prefs.setInt("fuzz-touched", 1);
        prefs.deleteKey("fuzz-touched");
        prefs.toJson(first);
        fuzzCheck(prefs.flush(), "the store is written");
    }
    fuzzCheck(storeOf(files, log, path) == first, "a flushed store opens as it was");
    return 0;
}
