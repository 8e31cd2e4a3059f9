#include "platform/storage/Preferences.h"

#include "platform/core/Log.h"
#include "platform/encoding/Utf.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonDepth.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

namespace engine {

namespace {

// The double that the file holds for a float: the shortest decimal that reads back as the same float,
// so that 0.1f is written "0.1" rather than "0.10000000149011612". nlohmann writes every double with a
// fraction or an exponent, which is how a float is told from an integer when the file is read.
double fileNumber(float value) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text), value);
    double shortest = 0.0;
    const std::from_chars_result read = std::from_chars(text, written.ptr, shortest);
    // Reading the decimal as a double and then narrowing it rounds twice; where that could ever land
    // on the neighbouring float, the exact value is written instead.
    if (written.ec != std::errc() || read.ec != std::errc() || static_cast<float>(shortest) != value) {
        return static_cast<double>(value);
    }
    return shortest;
}

// The stored value of one member of the file, or nullopt when the member cannot be one.
std::optional<std::variant<std::int32_t, float, std::string>> storedValue(const nlohmann::json& member) {
    constexpr auto kIntMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kIntMax = std::numeric_limits<std::int32_t>::max();
    if (member.is_number_unsigned()) {
        const auto value = member.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(kIntMax)) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    if (member.is_number_integer()) {
        const auto value = member.get<std::int64_t>();
        if (value < kIntMin || value > kIntMax) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    if (member.is_number_float()) {
        // Narrowing rounds to the nearest float; a double past the float range becomes infinite.
        const auto value = static_cast<float>(member.get<double>());
        if (!std::isfinite(value)) {
            return std::nullopt;
        }
        return value;
    }
    if (member.is_string()) {
        return member.get<std::string>();
    }
    return std::nullopt;
}

// A member as a log line shows it: ASCII only, and cut short, since a corrupt file can hold anything.
std::string shortDump(const nlohmann::json& member) {
    constexpr std::size_t kLength = 60;
    std::string text = member.dump(-1, ' ', true);
    if (text.size() > kLength) {
        text.resize(kLength);
        text += "...";
    }
    return text;
}

}  // namespace

bool Preferences::open(const std::filesystem::path& filePath) {
    filePath_ = filePath;
    values_.clear();
    flushedChanges_ = changes_;
    if (!files_.exists(filePath)) {
        return true;
    }
    // readText logs why the file cannot be read.
    const std::optional<std::string> text = files_.readText(filePath);
    if (!text) {
        // A file that is there but cannot be read may still hold the player's progress: this run
        // keeps its changes to itself rather than write over it.
        log_.error("preferences not loaded from " + filePath.string() +
                   "; starting with an empty store that is not saved, so the file is left as it is");
        filePath_.clear();
        return false;
    }

    // Before parsing: a member nested past the cap would overflow the stack when it is logged.
    if (const std::size_t at = jsonTooDeepAt(*text); at != std::string_view::npos) {
        setAsideCorrupt("lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) +
                        " levels at byte " + std::to_string(at + 1));
        return false;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::exception& error) {
        // Not only a syntax error: a number past the double range (1e999) is refused as out of range.
        setAsideCorrupt(escapedForLog(error.what()));
        return false;
    }
    if (!json.is_object()) {
        setAsideCorrupt(std::string("it holds a JSON ") + json.type_name() + ", not an object");
        return false;
    }
    // One value the store cannot hold costs only its own key, which then reads as its default: the
    // grades, best times and digest beside it are the player's progress.
    for (const auto& [key, member] : json.items()) {
        std::optional<Value> value = storedValue(member);
        if (!value) {
            log_.error("preferences file " + filePath.string() + ": dropped \"" + escapedForLog(key) +
                       "\", its value is not a 32-bit integer, a float or a text: " + shortDump(member));
            continue;
        }
        values_.emplace(key, std::move(*value));
    }
    return true;
}

void Preferences::setAsideCorrupt(const std::string& why) {
    std::string error;
    const std::optional<std::filesystem::path> aside = files_.setAside(filePath_, error);
    if (!aside) {
        log_.error("preferences file " + filePath_.string() + " is corrupt (" + why + ") and " + error +
                   "; starting with an empty store");
        return;
    }
    log_.error("preferences file " + filePath_.string() + " is corrupt (" + why + "); moved it to " +
               aside->string() + " and started with an empty store");
}

std::int32_t Preferences::getInt(std::string_view key, std::int32_t defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value ? *value : defaultValue;
}

float Preferences::getFloat(std::string_view key, float defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

std::string Preferences::getString(std::string_view key, std::string_view defaultValue) const {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::string(defaultValue);
    }
    const auto* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

void Preferences::setInt(std::string_view key, std::int32_t value) {
    set(key, value);
}

void Preferences::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        log_.error("refused preference \"" + escapedForLog(key) + "\": " + std::to_string(value) +
                   " is not a finite float");
        return;
    }
    set(key, value);
}

void Preferences::setString(std::string_view key, std::string_view value) {
    if (!isValidUtf8(value)) {
        log_.error("refused preference \"" + escapedForLog(key) + "\": its text is not UTF-8");
        return;
    }
    set(key, std::string(value));
}

bool Preferences::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool Preferences::anyKey(const std::function<bool(std::string_view)>& matches) const {
    for (const auto& entry : values_) {
        if (matches(entry.first)) {
            return true;
        }
    }
    return false;
}

void Preferences::deleteKey(std::string_view key) {
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return;
    }
    values_.erase(found);
    ++changes_;
}

void Preferences::deleteAll() {
    if (values_.empty()) {
        return;
    }
    values_.clear();
    ++changes_;
}

bool Preferences::flush() {
    if (!dirty()) {
        return true;
    }
    if (changes_ == failedChanges_) {
        return false;
    }
    if (filePath_.empty()) {
        log_.error("preferences not saved: no store file was opened");
        failedChanges_ = changes_;
        return false;
    }
    nlohmann::json json;
    toJson(json);
    // writeAtomically logs the reason; a torn file would lose every key at the next start.
    if (!files_.writeAtomically(filePath_, json.dump(2) + "\n")) {
        log_.error("preferences not saved to " + filePath_.string() + "; trying again after the next change");
        failedChanges_ = changes_;
        return false;
    }
    flushedChanges_ = changes_;
    return true;
}

void Preferences::toJson(nlohmann::json& out) const {
    out = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        if (const auto* number = std::get_if<float>(&value)) {
            out[key] = fileNumber(*number);
        } else if (const auto* integer = std::get_if<std::int32_t>(&value)) {
            out[key] = *integer;
        } else {
            out[key] = std::get<std::string>(value);
        }
    }
}

void Preferences::set(std::string_view key, Value value) {
    if (!isValidUtf8(key)) {
        log_.error("refused preference key \"" + escapedForLog(key) + "\": it is not UTF-8");
        return;
    }
    const auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (found->second != value) {
        found->second = std::move(value);
    } else {
        return;
    }
    ++changes_;
}

}  // namespace engine
