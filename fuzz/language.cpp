// A language table: any text as lang/fz.json, then the language chosen and its texts read.
#include <nlohmann/json.hpp>

#include "FuzzWorld.h"
#include "platform/i18n/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld& world = FuzzWorld::get();
    world.writeAsset("lang/fz.json", {data, size});
    const auto engine = world.engine();
    auto& texts = engine->service<engine::Localization>();
    texts.setLanguage("fz");
    // Keys the table has (when it parses as an object) and one it has not, which falls back.
    try {
        const auto table = nlohmann::json::parse(asText(data, size));
        if (table.is_object()) {
            for (const auto& item : table.items()) {
                texts.text(item.key());
            }
        }
    } catch (const nlohmann::json::exception&) {
        // Not JSON: the game refuses the table, which is what is fuzzed here.
    }
    texts.text("no such key in any table");
    return 0;
}
