/*
 * Turns names and relative paths into file paths below a root folder, and reads JSON files there
 * into documents that callers share. The checks look at the text alone, so an accepted path need
 * not exist. A data name passes its own stricter check, then its folder goes through the same
 * check as an authored path. Parsed documents are tracked by weak pointers, so the callers' shared
 * pointers alone keep them alive.
 */
#include "platform/storage/Resources.h"

#include "platform/core/Log.h"
#include "platform/encoding/Utf.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonDepth.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

namespace {

// Refused text can hold a NUL or other raw bytes, so it is escaped before it goes into a log line.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    out += escapedForLog(text);
    out += '"';
    return out;
}

// Why the path would not stay inside the assets, or nullptr when it is fine.
const char* assetPathProblem(std::string_view path) {
    if (path.empty()) {
        return "it is empty";
    }
    if (path.find('\0') != std::string_view::npos) {
        return "it contains a NUL character";
    }
    if (path.find('\\') != std::string_view::npos) {
        return "it contains \"\\\"";
    }
    if (path.front() == '/') {
        return "it is absolute";
    }
    std::size_t start = 0;
    for (;;) {
        // The min turns "not found" into the end of the text, so the last component is checked
        // like the others. For "a/b" the components are [0,1) and [2,3); for "a/" the second is
        // [2,2), empty, and the path is refused.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component = path.substr(start, end - start);
        if (component.empty() || component == ".") {
            return "it has an empty or \".\" component";
        }
        if (component == "..") {
            return "it has a \"..\" component";
        }
        if (end == path.size()) {
            return nullptr;
        }
        start = end + 1;
    }
}

// Why the name would leave its folder, or nullptr when it names a file inside it.
const char* nameProblem(std::string_view name) {
    if (name.empty()) {
        return "it is empty";
    }
    if (name == "." || name == "..") {
        return "it names a folder";
    }
    // The explicit length 3 keeps the NUL in the search set; built from the bare literal, the view
    // would end before it.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) {
        return "it contains \"/\", \"\\\" or a NUL character";
    }
    return nullptr;
}

}  // namespace

void Resources::setRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // Keys are paths relative to the root, so an entry kept from the old root would answer for a
    // different file. Documents already handed out live on with their holders.
    jsonCache_.clear();
}

std::optional<std::filesystem::path> Resources::resolve(std::string_view folder, std::string_view name,
                                                        std::string_view extension) const {
    if (const char* problem = nameProblem(name)) {
        log_.error("refused resource name " + quoted(name) + " in " + quoted(folder) + ": " + problem);
        return std::nullopt;
    }
    // A refused folder has been logged by resolveAsset, so nullopt is passed on without a second
    // message.
    std::optional<std::filesystem::path> path = resolveAsset(folder);
    if (!path) {
        return std::nullopt;
    }
    *path /= std::string(name) + std::string(extension);
    return path;
}

std::optional<std::filesystem::path> Resources::resolveAsset(std::string_view relativePath) const {
    if (const char* problem = assetPathProblem(relativePath)) {
        log_.error("refused asset path " + quoted(relativePath) + ": " + problem);
        return std::nullopt;
    }
    return root_ / relativePath;
}

std::shared_ptr<const nlohmann::json> Resources::loadJson(std::string_view relativePath) {
    // Only paths that passed resolveAsset are ever stored, so a hit needs no new check. When
    // lock() gives null the last holder is gone, and the code falls through to read the file
    // again.
    if (auto cached = jsonCache_.find(relativePath); cached != jsonCache_.end()) {
        if (auto held = cached->second.lock()) {
            return held;
        }
    }
    const std::optional<std::filesystem::path> path = resolveAsset(relativePath);
    if (!path) {
        return nullptr;
    }
    // readText logs a missing or unreadable file with its path.
    const std::optional<std::string> text = files_.readText(*path);
    if (!text) {
        return nullptr;
    }
    // Runs on the raw text, so a file nested too deep is refused before a tree is built. The
    // logged position counts from 1: offset 0 is reported as byte 1.
    if (const std::size_t at = jsonTooDeepAt(*text, kMaxJsonDepth); at != std::string_view::npos) {
        log_.error("cannot parse " + path->string() + " (byte " + std::to_string(at + 1) +
                   "): lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return nullptr;
    }
    std::shared_ptr<const nlohmann::json> json;
    try {
        json = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text));
    } catch (const nlohmann::json::parse_error& error) {
        // parse_error derives from the library's general exception, so it has to be caught first;
        // it is the one that carries a byte position.
        log_.error("cannot parse " + path->string() + " (byte " + std::to_string(error.byte) +
                   "): " + escapedForLog(error.what()));
        return nullptr;
    } catch (const nlohmann::json::exception& error) {
        // A number past the double range (1e999) is refused as out of range, not as a syntax error.
        log_.error("cannot parse " + path->string() + ": " + escapedForLog(error.what()));
        return nullptr;
    }
    // Sweeping expired entries at each successful load keeps the map from collecting paths that
    // nobody holds any more.
    std::erase_if(jsonCache_, [](const auto& entry) { return entry.second.expired(); });
    jsonCache_[std::string(relativePath)] = json;
    return json;
}

}  // namespace engine
