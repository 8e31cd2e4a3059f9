/*
 * Carries the player's progress between devices as a JSON document with a digest over its content.
 * An export reloads the record, then gathers the progress preferences and the catalogue lists. An
 * import checks the whole document before it changes anything, then reloads the record, merges
 * value by value, saves the record and flushes the preferences. The content's digest also goes
 * into the preference store, so that importing the same content again does not add its counts
 * twice.
 */
#include "data/ProgressFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "data/CatalogueCategory.h"
#include "data/DataManager.h"
#include "data/PreferenceKeys.h"
#include "data/ToyStatistics.h"
#include "platform/core/Engine.h"
#include "platform/encoding/Sha256.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"

namespace {

using Json = nlohmann::json;
using Kind = PreferenceKeys::Kind;

// Keeps the later conversions within their types. 2147483648 is an integer but does not fit an
// Int, and 1e300 is finite as a double but not as a float. A whole number such as 12 is accepted
// as a Float.
bool holdsKind(const Json& value, Kind kind) {
    switch (kind) {
        case Kind::Int:
            return value.is_number_integer() && value >= std::numeric_limits<std::int32_t>::min() &&
                   value <= std::numeric_limits<std::int32_t>::max();
        case Kind::Float:
            return value.is_number() && std::isfinite(static_cast<float>(value.get<double>()));
        case Kind::Text:
            return value.is_string();
    }
    return false;
}

// Returns the first problem found, or an empty text when there is none. A single unknown key or
// wrong kind refuses the whole file rather than being skipped.
std::string checkedPrefs(const Json& prefs) {
    if (!prefs.is_object()) {
        return "\"prefs\" is not an object";
    }
    for (const auto& [key, value] : prefs.items()) {
        const std::optional<Kind> kind = PreferenceKeys::progressKind(key);
        if (!kind) {
            return "\"" + key + "\" is no progress of this game";
        }
        if (!holdsKind(value, *kind)) {
            return "the value of \"" + key + "\" is not of its kind";
        }
    }
    return {};
}

// Every list of every category must be present, even if empty, because the merge indexes them
// without further tests.
std::string checkedCatalogue(const Json& catalogue) {
    if (!catalogue.is_object()) {
        return "\"catalogue\" is not an object";
    }
    for (const auto& category : catalogueCategories<PlayerData>()) {
        std::size_t length = 0;
        for (const char* suffix : {"Name", "Prefab_name", "Texture_name"}) {
            const std::string name = std::string(category.prefix) + suffix;
            const auto list = catalogue.find(name);
            if (list == catalogue.end() || !list->is_array() ||
                !std::all_of(list->begin(), list->end(), [](const Json& e) { return e.is_string(); })) {
                return "\"" + name + "\" is not a list of texts";
            }
            // "Name" comes first and sets the length the other two must match: 4 names with 3
            // models are refused. The merge reads all three lists at one index and depends on
            // this.
            if (std::string_view(suffix) != "Name" && list->size() != length) {
                return "the lists of " + std::string(category.prefix) + " are not parallel";
            }
            length = list->size();
        }
    }
    return {};
}

// A toy's counts and recent times add up, once per file; true when the key is one of them.
bool mergeStatistic(engine::Preferences& prefs, const std::string& key, std::string_view suffix,
                    const Json& value, bool firstTime) {
    if (suffix == PreferenceKeys::kAttemptsSuffix || suffix == PreferenceKeys::kFinishesSuffix ||
        suffix == PreferenceKeys::kFaultsSuffix) {
        if (firstTime) {
            // Added in 64 bits and then clamped, so 2147483647 + 1 stays at 2147483647 instead of
            // overflowing, and a negative sum becomes 0.
            const std::int64_t sum = std::int64_t{prefs.getInt(key)} + value.get<std::int64_t>();
            prefs.setInt(key, static_cast<std::int32_t>(std::clamp<std::int64_t>(
                                  sum, 0, std::numeric_limits<std::int32_t>::max())));
        }
        // Also true on a repeated import, when nothing was added; otherwise the key would pass on
        // to mergeChoice, which stores the file's count where this device has none.
        return true;
    }
    if (suffix != PreferenceKeys::kRecentSuffix) {
        return false;
    }
    if (firstTime) {
        // The file's times first: those of this device are taken to be the later ones.
        std::vector<float> times = ToyStatistics::parseRecent(value.get<std::string>());
        const std::vector<float> own = ToyStatistics::parseRecent(prefs.getString(key));
        times.insert(times.end(), own.begin(), own.end());
        // Cuts from the front, so the oldest times go first and the newest kRecentTimes remain.
        if (times.size() > ToyStatistics::kRecentTimes) {
            times.erase(times.begin(),
                        times.end() - static_cast<std::ptrdiff_t>(ToyStatistics::kRecentTimes));
        }
        prefs.setString(key, ToyStatistics::recentText(times));
    }
    return true;
}

// A toy's grade, best time and assembled mark: the better one stays; true when the key is one of them.
bool mergeResult(engine::Preferences& prefs, const std::string& key, std::string_view suffix,
                 const Json& value) {
    if (suffix == PreferenceKeys::kOsztalyzatSuffix) {
        // A stored "bronze" (1) gives way to "silver" (2), but "gold" (3) stays. Equal ranks
        // change nothing, and an unknown text ranks 0, so it never replaces a grade.
        if (PreferenceKeys::gradeRank(value.get<std::string>()) >
            PreferenceKeys::gradeRank(prefs.getString(key))) {
            prefs.setString(key, value.get<std::string>());
        }
        return true;
    }
    if (suffix == PreferenceKeys::kBestTimeSuffix) {
        const float theirs = static_cast<float>(value.get<double>());
        const float ours = prefs.getFloat(key);
        // 0 stands for no time, so it must not win as the smallest. With 12.0 here, 9.5 from the
        // file is stored and 0 is ignored; with 0 here, any positive time is taken.
        if (theirs > 0.0f && (ours <= 0.0f || theirs < ours)) {
            prefs.setFloat(key, theirs);
        }
        return true;
    }
    if (suffix == PreferenceKeys::kKirakvaSuffix) {
        // A completed mark from the file wins over whatever is stored. Any other text is taken
        // only where the key is missing, so a restart on one device does not undo a completion on
        // the other.
        if (value == PreferenceKeys::kKirakva || !prefs.hasKey(key)) {
            prefs.setString(key, value.get<std::string>());
        }
        return true;
    }
    return false;
}

// A choice of this device (language, looks, scroll positions) stays; a missing one is taken.
void mergeChoice(engine::Preferences& prefs, const std::string& key, const Json& value) {
    if (prefs.hasKey(key)) {
        return;
    }
    // The kind is read without a test because checkedPrefs has already refused keys that have
    // none.
    switch (*PreferenceKeys::progressKind(key)) {
        case Kind::Int:
            prefs.setInt(key, value.get<std::int32_t>());
            break;
        case Kind::Float:
            prefs.setFloat(key, static_cast<float>(value.get<double>()));
            break;
        case Kind::Text:
            prefs.setString(key, value.get<std::string>());
            break;
    }
}

// Each merge step reports whether the key was its own, and the first that claims it ends the
// chain. Keys that belong to no toy carry no suffix, so they reach mergeChoice.
void mergeValue(engine::Preferences& prefs, const std::string& key, const Json& value, bool firstTime) {
    const auto perToy = PreferenceKeys::splitPerToyKey(key);
    const std::string_view suffix = perToy ? perToy->second : std::string_view();
    if (!mergeStatistic(prefs, key, suffix, value, firstTime) && !mergeResult(prefs, key, suffix, value)) {
        mergeChoice(prefs, key, value);
    }
}

}  // namespace

Json ProgressFile::content(engine::Engine& engine, const DataManager& manager) {
    Json all;
    engine.prefs().toJson(all);
    Json prefs = Json::object();
    for (const auto& [key, value] : all.items()) {
        const std::optional<Kind> kind = PreferenceKeys::progressKind(key);
        // A stored value of the wrong kind is left out, since on import it would make checkedPrefs
        // refuse the whole file.
        if (kind && holdsKind(value, *kind)) {
            prefs[key] = value;
        }
    }
    Json catalogue = Json::object();
    forEachCatalogueList(*manager.data,
                         [&catalogue](const std::string& name, const std::vector<std::string>& list) {
                             catalogue[name] = list;
                         });
    return Json{{"prefs", prefs}, {"catalogue", catalogue}};
}

bool ProgressFile::exportTo(engine::Engine& engine, DataManager& manager, const std::filesystem::path& file,
                            std::string& message) {
    // Load replaces the live record, so it must come before content reads the lists; what is
    // exported is the saved record.
    manager.Load();
    const Json body = content(engine, manager);
    // The digest covers the compact text of the content alone, so the indentation of the written
    // document does not affect it.
    const Json document = {{"format", kFormat},
                           {"version", kVersion},
                           {"sha256", engine::sha256Hex(body.dump())},
                           {"content", body}};
    if (!engine.files().writeAtomically(file, document.dump(2) + "\n")) {
        message = "cannot write the progress file " + file.string();
        return false;
    }
    message = "progress written to " + file.string();
    return true;
}

// A null result means refused, with the reason in error. It cannot be mistaken for accepted
// content, which is an object.
Json ProgressFile::checkedContent(const std::string& text, std::string& error) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& e) {
        error = std::string("it is not JSON: ") + e.what();
        return nullptr;
    }
    // The object test comes first because value() throws on anything else. A missing "format"
    // reads as null, which differs from kFormat and is refused the same way.
    if (!document.is_object() || document.value("format", Json()) != kFormat) {
        error = "it is not a toyring progress file";
        return nullptr;
    }
    if (document.value("version", Json()) != kVersion) {
        error = "it is a progress file of another version";
        return nullptr;
    }
    const auto body = document.find("content");
    const auto digest = document.find("sha256");
    // The parsed content is written out again before hashing, with its members sorted by name, so
    // changed spacing or member order still matches, while a changed value does not.
    if (body == document.end() || !body->is_object() || digest == document.end() ||
        *digest != engine::sha256Hex(body->dump())) {
        error = "its digest does not match its content (the file was changed or cut short)";
        return nullptr;
    }
    // Once both parts are known to exist, the look-ups below cannot insert a null member, as []
    // does on a JSON object that is not const.
    for (const char* part : {"prefs", "catalogue"}) {
        if (!body->contains(part)) {
            error = std::string("its content has no \"") + part + "\"";
            return nullptr;
        }
    }
    error = checkedPrefs((*body)["prefs"]);
    if (error.empty()) {
        error = checkedCatalogue((*body)["catalogue"]);
    }
    return error.empty() ? *body : Json(nullptr);
}

// Expects content that checkedContent has accepted and a record just loaded, because it looks up
// members and list entries without testing for them.
void ProgressFile::merge(engine::Engine& engine, DataManager& manager, const Json& body,
                         const std::string& digest) {
    engine::Preferences& prefs = engine.prefs();
    std::string imported = prefs.getString(PreferenceKeys::kImportedProgress);
    // The commas around both sides make only whole entries match: in "ab,cd" the entry "cd" is
    // found, but "d" is not.
    const bool firstTime = ("," + imported + ",").find("," + digest + ",") == std::string::npos;
    for (const auto& [key, value] : body["prefs"].items()) {
        mergeValue(prefs, key, value, firstTime);
    }
    if (firstTime) {
        prefs.setString(PreferenceKeys::kImportedProgress,
                        imported.empty() ? digest : imported + "," + digest);
    }

    // As a start merges the default catalogue: by position, each category gains the toys it lacks.
    PlayerData& live = *manager.data;
    const Json& catalogue = body["catalogue"];
    for (const auto& category : catalogueCategories<PlayerData>()) {
        const std::string prefix = category.prefix;
        const Json& models = catalogue[prefix + "Prefab_name"];
        // With 4 toys here and 6 in the file, those at positions 4 and 5 are appended. The first 4
        // stay as they are, even where the file names other toys. The length of the name list
        // stands for all three, so they must be parallel.
        for (std::size_t i = (live.*category.Name).size(); i < models.size(); ++i) {
            (live.*category.Prefab_name).push_back(models[i]);
            (live.*category.Name).push_back(catalogue[prefix + "Name"][i]);
            (live.*category.Texture_name).push_back(catalogue[prefix + "Texture_name"][i]);
        }
    }
    manager.Save();
}

ProgressFile::Imported ProgressFile::importFrom(engine::Engine& engine, DataManager& manager,
                                                const std::filesystem::path& file, std::string& message) {
    return importText(engine, manager, engine.files().readText(file), file.string(), message);
}

ProgressFile::Imported ProgressFile::importText(engine::Engine& engine, DataManager& manager,
                                                const std::optional<std::string>& text,
                                                const std::string& source, std::string& message) {
    if (!text) {
        message = "cannot read the progress file " + source + "; nothing changed";
        return Imported::Refused;
    }
    std::string error;
    const Json body = checkedContent(*text, error);
    if (body.is_null()) {
        message = "refused the progress file " + source + ": " + error + "; nothing changed";
        return Imported::Refused;
    }
    // Only reached once the file is accepted, so a refused one leaves the live record alone. The
    // merge then extends what the save file holds.
    manager.Load();
    merge(engine, manager, body, engine::sha256Hex(body.dump()));
    // Comes after the merge has saved the record, because the save text's digest is kept in this
    // same store and has to be written with the results. If the flush fails, the merged values
    // remain in the running game, hence Unstored rather than Refused.
    if (!engine.prefs().flush()) {
        message = "imported " + source + ", but the preferences could not be written";
        return Imported::Unstored;
    }
    message = "progress merged from " + source;
    return Imported::Stored;
}
