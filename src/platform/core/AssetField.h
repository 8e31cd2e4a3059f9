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
        if (auto handed = c.kept(path)) {
            asset = std::static_pointer_cast<T>(handed);
            return;
        }
        const std::string text = json_access::text(path);
        asset = c.engine().template loadAsset<T>(text);
        if (!asset) {
            throw FieldError("cannot load '" + text + "'");
        }
    }
    static void write(const std::shared_ptr<T>& asset, Json& out, const SaveContext& c) {
        if (!asset) {
            json_access::setNull(out);
            return;
        }
        if (!c.keep(asset, out)) {
            json_access::setText(out, asset->assetPath());
        }
    }
};

}  // namespace engine
