// The save file: any text scrambled into player.txt (no digest stored, so it is applied unchecked),
// loaded, merged with the shipped catalogue and saved; loading that save again gives the same lists.
#include <nlohmann/json.hpp>

#include "FuzzWorld.h"
#include "data/DataManager.h"
#include "data/SecureHelper.h"
#include "platform/core/SceneLoader.h"
#include "platform/storage/Files.h"

namespace {

constexpr std::int32_t kShippedKey = 933;  // assets/settings.json

DataManager& addDataManager(engine::Engine& engine) {
    const auto scene = nlohmann::json::parse(R"({"objects": [{"name": "DataManager", "components": [
        {"type": "DataManager", "fishing_defaultList": "catalogue/FishingKnots.json"}]}]})");
    const auto made = engine::SceneLoader(engine).instantiate(scene, "fuzz", nullptr);
    fuzzCheck(made && made->size() == 1, "the data manager is made");
    return *made->front()->getComponent<DataManager>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld& world = FuzzWorld::get();
    const auto engine = world.engine();
    DataManager& manager = addDataManager(*engine);

    // A text the key cannot scramble (it would need a lone surrogate) goes in as it is: a file
    // edited by hand can hold anything.
    const std::string_view text = asText(data, size);
    const std::optional<std::string> scrambled = SecureHelper::EncryptDecrypt(text, kShippedKey);
    engine->files().writeText(world.data() / "player.txt", scrambled ? *scrambled : std::string(text));

    manager.Load();
    manager.UpdateKnotsSave();
    const std::string saved = manager.data->toJsonText();
    manager.Load();
    fuzzCheck(manager.data->toJsonText() == saved, "a saved record loads as it was saved");
    return 0;
}
