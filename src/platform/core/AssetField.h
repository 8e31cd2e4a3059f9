#pragma once

#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Fields.h"

namespace engine {

// A field that holds an authored asset, written as its path under the assets root. An asset type
// provides `static std::shared_ptr<T> load(Engine&, const std::string& path)` and
// `const std::string& assetPath() const` (empty for assets made at run time).
template <class T>
struct AssetField {
    static void read(const Json& path, std::shared_ptr<T>& asset, LoadContext& c) {
        if (json_access::isNull(path)) {
            asset.reset();
            return;
        }
        const std::string text = json_access::text(path);
        asset = c.engine().template loadAsset<T>(text);
        if (!asset) {
            throw FieldError("cannot load '" + text + "'");
        }
    }
    static void write(const std::shared_ptr<T>& asset, Json& out, const SaveContext&) {
        json_access::setText(out, asset ? asset->assetPath() : std::string());
        if (!asset) {
            json_access::setNull(out);
        }
    }
};

}  // namespace engine
