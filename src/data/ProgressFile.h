#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Engine;
}

class DataManager;

// Moving the player's progress between devices: one JSON file holding the preference values that are
// progress (grades, best times, marks, statistics, scroll positions, language, looks) and the
// catalogue record, with the SHA-256 digest of that content.
//
//   {"format": "toyring-progress", "version": 2, "sha256": "<digest of content.dump()>",
//    "content": {"prefs": {KEY: value, ...}, "catalogue": {the fifteen lists}}}
//
// An import merges and never loses progress: a grade is never lowered, the smaller best time wins, an
// assembled mark stays, each device's counts take the larger of the two (ToyStatistics), each recent
// finish is kept once, a value the store does not hold yet is taken, and the catalogue gains the toys
// it lacks as a start's merge would. Version 1 had no per-device counts: the counts of such a file are
// one unknown device's, named after the file's digest, so the same file is taken once. A file that
// cannot be trusted whole (a newer version among them) is refused whole and changes nothing.
class ProgressFile {
  public:
    static constexpr const char* kFormat = "toyring-progress";
    static constexpr int kVersion = 2;
    // A progress file larger than this is not read, here as in the browser.
    static constexpr std::size_t kMaxBytes = 1 << 20;

    // What an import did. Unstored: merged into the running game, but the save or the preference store
    // could not be written; the store is tried again with the next change.
    enum class Imported { Stored, Refused, Unstored };

    // Each reports what it did, or why it did nothing, in `message`.
    static bool exportTo(engine::Engine& engine, DataManager& manager, const std::filesystem::path& file,
                         std::string& message);
    static Imported importFrom(engine::Engine& engine, DataManager& manager,
                               const std::filesystem::path& file, std::string& message);
    // Imports a file's text, none when it could not be read; `source` names the file in the message.
    static Imported importText(engine::Engine& engine, DataManager& manager,
                               const std::optional<std::string>& text, const std::string& source,
                               std::string& message);

    // The file's content as exported from the store and the live record.
    static nlohmann::json content(engine::Engine& engine, const DataManager& manager);
    // The checked content of a file's text, or null with the reason in `error`.
    static nlohmann::json checkedContent(const std::string& text, std::string& error);
    // Merges checked content into the store and the live record, and saves the record: false when
    // the save could not be written.
    static bool merge(engine::Engine& engine, DataManager& manager, const nlohmann::json& content,
                      const std::string& digest);
};
