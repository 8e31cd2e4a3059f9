// The save file: any text scrambled into player.txt (no digest stored, so it is applied unchecked),
// loaded, merged with the shipped catalogue and saved; loading that save again gives the same lists.
#include "FuzzWorld.h"
#include "data/DataManager.h"
#include "data/SecureHelper.h"
#include "platform/storage/Files.h"

namespace {

constexpr std::int32_t kShippedKey = 933;  // assets/settings.json

constexpr std::string_view kScene = R"({"objects": [{"name": "DataManager", "components": [
    {"type": "DataManager", "fishing_defaultList": "catalogue/FishingKnots.json"}]}]})";

DataManager& addDataManager(FuzzWorld& world, engine::Engine& engine) {
    world.writeAsset("scenes/FuzzSave.json",
                     {reinterpret_cast<const std::uint8_t*>(kScene.data()), kScene.size()});
    fuzzCheck(engine.loadScene("FuzzSave"), "the data manager's scene loads");
    DataManager* manager = DataManager::instance(engine);
    fuzzCheck(manager != nullptr, "the data manager is made");
    return *manager;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld& world = FuzzWorld::get();
    const auto engine = world.engine();
    DataManager& manager = addDataManager(world, *engine);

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
