#pragma once

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/JsonDepth.h"

namespace engine {

class Files;
class Log;

// The game's resources, found by path under the assets root (--assets, or the assets copied beside the
// build). Paths come in two kinds, checked differently:
// - a name that comes from data (a model name in the save file, a picture name) picks one file of a
//   fixed folder and may never reach outside it: resolve("Jatekok", "elephant");
// - an authored path of the assets, which may go down through folders but never up or out:
//   resolveAsset("materials/bar.json").
// A refused name or path is logged, naming it, and gives nullopt.
class Resources {
  public:
    // Lists and objects in a JSON file nest at most this deep (see JsonDepth.h).
    static constexpr std::size_t kMaxJsonDepth = engine::kMaxJsonDepth;

    Resources(Files& files, Log& log) : files_(files), log_(log) {}

    // Changing the root forgets every cached file.
    void setRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return root_; }

    // root/folder/name + extension. The name is refused when it is empty, "." or "..", or contains "/",
    // "\" or a NUL character (an absolute name starts with "/"). The folder is an authored path.
    std::optional<std::filesystem::path> resolve(std::string_view folder, std::string_view name,
                                                 std::string_view extension = "") const;

    // root/relativePath. Refused when empty, absolute, or with a NUL, a "\", or a component that is
    // empty, "." or ".." ("a//b", "a/./b", "../b", "a/").
    std::optional<std::filesystem::path> resolveAsset(std::string_view relativePath) const;

    // The JSON file at an authored path, parsed when first asked for and shared for as long as anything
    // holds it; once nothing does, it is freed and the next call reads the file again. A refused path, a
    // missing file or a parse error (logged with the file and the parser's position) gives null; failures
    // are not cached, so a file fixed meanwhile is read on the next call.
    std::shared_ptr<const nlohmann::json> loadJson(std::string_view relativePath);

  private:
    Files& files_;
    Log& log_;
    std::filesystem::path root_;
    std::map<std::string, std::weak_ptr<const nlohmann::json>, std::less<>> jsonCache_;
};

}  // namespace engine
