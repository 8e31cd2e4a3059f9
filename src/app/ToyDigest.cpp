/*
 * Fingerprints a toy by hashing its model file together with the asset files the model names. The
 * model's JSON is walked for asset paths, each file's bytes are appended to one text under its
 * path and length, and that text is hashed. One unreadable file leaves the toy without a digest.
 * The assets' own contents are hashed but not searched for further paths.
 */
#include "app/ToyDigest.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/encoding/Sha256.h"
#include "platform/storage/Files.h"
#include "platform/storage/Resources.h"

namespace {

// Asset paths are the texts that name a file of one of these folders.
bool namesAsset(const std::string& text) {
    static const char* const kFolders[] = {"materials/", "meshes/", "textures/",
                                           "timelines/", "sounds/", "sprites/"};
    for (const char* folder : kFolders) {
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test.
        if (text.rfind(folder, 0) == 0) {
            return true;
        }
    }
    return false;
}

// Goes through arrays and objects at any depth, looking at values and not at keys. The set drops
// repeated paths and keeps the rest sorted, so each asset is hashed once and in a fixed order.
void collectAssets(const nlohmann::json& value, std::set<std::string>& out) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (namesAsset(text)) {
            out.insert(text);
        }
        return;
    }
    if (value.is_structured()) {
        for (const auto& item : value) {
            collectAssets(item, out);
        }
    }
}

std::optional<std::string> readAll(engine::Engine& engine, const std::filesystem::path& path) {
    if (!engine.files().exists(path)) {
        return std::nullopt;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = engine.files().readBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace

std::optional<std::string> ToyDigest::of(engine::Engine& engine, const std::string& model) {
    const auto path = engine.resources().resolve("Jatekok", model, ".json");
    if (!path) {
        return std::nullopt;
    }
    const std::optional<std::string> file = readAll(engine, *path);
    if (!file) {
        return std::nullopt;
    }
    // A model that is not valid JSON names no assets here but still gets a digest, from its bytes
    // alone.
    const nlohmann::json parsed = nlohmann::json::parse(*file, nullptr, false);
    std::set<std::string> assets;
    collectAssets(parsed, assets);
    // Each part is preceded by its name and length, so that moving bytes from one file to the next
    // cannot give the same digest.
    std::string all = "Jatekok/" + model + ".json\n" + std::to_string(file->size()) + "\n" + *file;
    for (const std::string& asset : assets) {
        const auto assetPath = engine.resources().resolveAsset(asset);
        // A path that does not resolve counts the same as a file that cannot be read.
        const std::optional<std::string> bytes = assetPath ? readAll(engine, *assetPath) : std::nullopt;
        if (!bytes) {
            return std::nullopt;
        }
        all += "\n" + asset + "\n" + std::to_string(bytes->size()) + "\n" + *bytes;
    }
    return engine::sha256Hex(all);
}

// The JSON library sorts an object's keys, so the same toy and digest give the same text each
// time.
std::string ToyDigest::record(const std::string& model, const std::string& sha256) {
    return nlohmann::json{{"model", model}, {"sha256", sha256}}.dump(2) + "\n";
}
