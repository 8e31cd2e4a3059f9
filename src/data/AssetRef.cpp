/*
 * Turns the asset path in a JSON field into a filled object, and the path back into JSON. The
 * AssetRef codec calls pathOf first, stops at an empty result, and otherwise lets readFields fill
 * a new object, which replaces the old reference only if nothing threw.
 */
#include "data/AssetRef.h"

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/storage/Resources.h"

namespace asset_ref {

std::string pathOf(const engine::Json& j) {
    if (j.is_null()) {
        return {};
    }
    if (!j.is_string() || j.get<std::string>().empty()) {
        throw engine::FieldError("expected the path of an asset under assets/, not " + j.dump());
    }
    return j.get<std::string>();
}

void readFields(const std::string& path, const engine::FieldTable& fields, engine::FieldOwner asset,
                engine::LoadContext& context) {
    // Resources refuses a path that leaves the assets and logs why a file cannot be read or parsed.
    const auto file = context.engine().resources().loadJson(path);
    if (!file) {
        throw engine::FieldError("cannot load the asset \"" + path + "\"");
    }
    if (!file->is_object()) {
        throw engine::FieldError("the asset \"" + path + "\" is not a JSON object of fields");
    }
    for (const auto& [name, value] : file->items()) {
        const engine::FieldTable::Field* field = fields.field(name);
        if (!field || !field->settable()) {
            throw engine::FieldError("the asset \"" + path + "\" has an unknown field \"" + name + "\"");
        }
        try {
            field->read(asset, value, context);
        } catch (const engine::FieldError& e) {
            // Each level puts its own file and field in front, so an error in a nested asset reads
            // as a trail from the outer file inward.
            throw engine::FieldError("the asset \"" + path + "\", field \"" + name + "\": " + e.what());
        }
    }
}

void writePath(const std::string& path, engine::Json& j) {
    // pathOf refuses an empty string, so a field without an asset has to be written as null.
    j = path.empty() ? engine::Json(nullptr) : engine::Json(path);
}

}  // namespace asset_ref
