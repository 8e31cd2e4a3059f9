// A scene or toy model: any text as both, loaded with the game's components, the model placed in the
// scene, then five frames run.
#include "FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld& world = FuzzWorld::get();
    world.writeAsset("scenes/Fuzz.json", {data, size});
    world.writeAsset("Jatekok/Fuzz.json", {data, size});
    const auto engine = world.engine();
    engine->loadScene("Fuzz");
    engine->instantiateModel("Jatekok", "Fuzz");
    for (int frame = 0; frame < 5; ++frame) {
        engine->frame(1.0f / 60.0f);
    }
    engine->shutdown();
    return 0;
}
