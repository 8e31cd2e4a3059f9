#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Files;
class Log;

// The persistent key-value store of the player's choices and results: 32-bit integers, 32-bit floats
// and texts under case-sensitive keys. It lives in memory; the frame loop calls flush(), which rewrites
// the whole file atomically when something changed.
//
// The file is one JSON object, key → value: integers as JSON integers, floats as JSON numbers with a
// fraction or exponent (3.0f is written "3.0"), texts as JSON strings. A file that is not a JSON object
// is bad data: it is moved aside, never overwritten, and the store starts empty; so is one nesting lists
// or objects deeper than the JSON depth cap. A member of the object that holds no such value (true,
// null, a float past the float range) is dropped alone, and logged.
class Preferences {
  public:
    Preferences(Files& files, Log& log) : files_(files), log_(log) {}

    // Loads the store from the file and makes it the file that flush() writes. A missing file is an
    // empty store (a first start). An unreadable file, or one that is not a JSON object, is logged and
    // the store starts empty; such a corrupt one is first renamed to "<file>.corrupt-<n>", n the first
    // number not yet taken.
    // False when the file was there but could not be used.
    bool open(const std::filesystem::path& filePath);
    const std::filesystem::path& filePath() const { return filePath_; }

    // A missing key, or a key that holds a value of another type, gives the default.
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;

    // Each replaces a value of any type under the key. Keys and texts must be UTF-8 and floats finite,
    // or the file could not hold them: such a write is logged, naming the key, and changes nothing.
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    // True when some key of the store matches.
    bool anyKey(const std::function<bool(std::string_view)>& matches) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // True when the store holds changes that are not in the file yet.
    bool dirty() const { return changes_ != flushedChanges_; }
    // Grows with every change: a caller compares two readings to learn whether the store changed between.
    std::uint64_t changeCount() const { return changes_; }

    // Writes the store when it is dirty; true when the file now holds it. A failed write is logged once
    // and tried again after the next change, so that flushing every frame does not repeat the error.
    bool flush();

    // Every key and value, as the file holds them (the console's `prefs`).
    void toJson(nlohmann::json& out) const;

  private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void set(std::string_view key, Value value);
    void setAsideCorrupt(const std::string& why);

    Files& files_;
    Log& log_;
    std::filesystem::path filePath_;
    std::map<std::string, Value, std::less<>> values_;
    // Counts changes, so that dirty() and a failed flush compare counts rather than keep flags in step.
    std::uint64_t changes_ = 0;
    std::uint64_t flushedChanges_ = 0;
    std::uint64_t failedChanges_ = 0;
};

}  // namespace engine
