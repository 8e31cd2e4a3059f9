// A timeline: any text as an authored timeline, loaded and, when it loads, played for a few frames on
// a player whose children carry the names timelines aim at.
#include "platform/timeline/Timeline.h"
#include "FuzzWorld.h"
#include "platform/core/Object.h"
#include "platform/timeline/TimelinePlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld& world = FuzzWorld::get();
    world.writeAsset("timelines/fuzz.json", {data, size});
    const auto engine = world.engine();
    const std::shared_ptr<engine::Timeline> timeline =
        engine->loadAsset<engine::Timeline>("timelines/fuzz.json");
    if (!timeline) {
        fuzzCheck(!engine->log().take().empty(), "a refused timeline is logged");
        return 0;
    }
    engine::Object& player = engine->createObject("Player");
    for (const char* name : {"A", "B", "CloudA", "Cover", "Camera"}) {
        engine->createObject(name, &player);
    }
    auto& playing = player.addComponent<engine::TimelinePlayer>();
    playing.play(timeline);
    for (int frame = 0; frame < 5; ++frame) {
        engine->frame(0.25f);
    }
    return 0;
}
