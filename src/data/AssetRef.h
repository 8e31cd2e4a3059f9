#pragma once

#include <memory>
#include <string>
#include <utility>

#include "platform/core/FieldTable.h"

// A field that names an authored data asset: a JSON file under assets/ whose members are the fields
// of T's field table (T::fields()). The asset is read when the field is loaded and then
// shared read-only; the path is kept so that the console shows which file the field names.
template <class T>
class AssetRef {
  public:
    AssetRef() = default;
    AssetRef(std::string path, std::shared_ptr<const T> asset)
        : path_(std::move(path)), asset_(std::move(asset)) {}

    const T* get() const { return asset_.get(); }
    const T* operator->() const { return asset_.get(); }
    const T& operator*() const { return *asset_; }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::shared_ptr<const T> asset_;
};

// The parts of reading and writing an asset field that need the JSON library itself.
namespace asset_ref {

// The asset path a field holds, or the empty text for a JSON null; throws FieldError otherwise.
std::string pathOf(const engine::Json& j);
// Reads the asset file at the path into the fields. Throws FieldError when the file cannot be loaded,
// is not a JSON object, or has a member that is not one of the fields or does not fit it.
void readFields(const std::string& path, const engine::FieldTable& fields, engine::FieldOwner asset,
                engine::LoadContext& context);
// The path as a text, or a JSON null when the field names no asset.
void writePath(const std::string& path, engine::Json& j);

}  // namespace asset_ref

namespace engine {

template <class T>
struct FieldCodec<AssetRef<T>> {
    static void read(const Json& j, AssetRef<T>& ref, LoadContext& c) {
        const std::string path = asset_ref::pathOf(j);
        if (path.empty()) {
            ref = {};
            return;
        }
        auto asset = std::make_shared<T>();
        asset_ref::readFields(path, T::fields(), *asset, c);
        ref = AssetRef<T>(path, std::move(asset));
    }
    static void write(const AssetRef<T>& ref, Json& j, const SaveContext&) {
        asset_ref::writePath(ref ? ref.path() : std::string(), j);
    }
};

}  // namespace engine
