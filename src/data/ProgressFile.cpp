/*
 * Turns the player's progress into a JSON document and merges such a document back into the
 * running game. An export settles the statistics under this device's id, loads the record, gathers
 * the content, hashes it and writes the file. An import checks size, nesting, syntax, version,
 * digest and then each value before it merges, so the merging helpers read values without testing
 * them again. Both directions share the preference store and the live record of the DataManager.
 * Statistics merge by device, results by the better one, and other values only where the store has
 * none.
 */
#include "data/ProgressFile.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "data/CatalogueCategory.h"
#include "data/DataManager.h"
#include "data/PreferenceKeys.h"
#include "data/ToyStatistics.h"
#include "platform/core/Engine.h"
#include "platform/encoding/Sha256.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonDepth.h"
#include "platform/storage/Preferences.h"

namespace {

using Json = nlohmann::json;
using Kind = PreferenceKeys::Kind;

// Decides whether a value can be read as its kind later without throwing or being cut down. Export
// and import both ask it, so an export leaves out values that an import would refuse.
bool holdsKind(const Json& value, Kind kind) {
    switch (kind) {
        case Kind::Int:
            // Compared as the parser holds them: comparing a JSON unsigned number with an int casts it
            // to a signed one first, and 18446744073709551615 would pass as -1.
            if (value.is_number_unsigned()) {
                return value.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
            }
            return value.is_number_integer() &&
                   value.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                   value.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
        case Kind::Float:
            // The test is made on the float, not on the double the parser holds: 1e39 is a finite
            // double but becomes infinity as a float, and is refused.
            return value.is_number() && std::isfinite(static_cast<float>(value.get<double>()));
        case Kind::Text:
            return value.is_string();
    }
    return false;
}

bool isCountSuffix(std::string_view suffix) {
    return suffix == PreferenceKeys::kAttemptsSuffix || suffix == PreferenceKeys::kFinishesSuffix ||
           suffix == PreferenceKeys::kFaultsSuffix;
}

// A toy's statistics, which merge by device rather than key by key.
bool isStatisticSuffix(std::string_view suffix) {
    return isCountSuffix(suffix) || suffix == PreferenceKeys::kCountsSuffix ||
           suffix == PreferenceKeys::kRecentSuffix;
}

// A key that does not belong to a toy gives an empty suffix, so callers can compare the result
// directly without testing an optional.
std::string_view suffixOf(std::string_view key) {
    const auto perToy = PreferenceKeys::splitPerToyKey(key);
    return perToy ? perToy->second : std::string_view();
}

// Returns the reason for the first key that fails, or an empty text when all pass. One bad key is
// enough to refuse the file.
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
        const std::string_view suffix = suffixOf(key);
        // The Int kind admits negative numbers, so counts need a lower bound of their own: -1
        // passes the kind check and is refused here.
        if (isCountSuffix(suffix) && value.get<std::int64_t>() < 0) {
            return "the count \"" + key + "\" is below zero";
        }
        // mergeStatistics dereferences the parsed counts without a test, so a text that does not
        // parse has to be stopped here.
        if (suffix == PreferenceKeys::kCountsSuffix &&
            !ToyStatistics::parseCounts(value.get<std::string>())) {
            return "\"" + key + "\" does not hold counts by device, each from 0 to 2147483647";
        }
    }
    return {};
}

// Makes sure that each category has its three lists and that they are equally long, because merge
// reads all three with one index taken from the length of the prefab list.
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
            // Name comes first and sets the length the other two are held to: three names with two
            // prefabs are refused. The string_view makes this a comparison of characters; two
            // plain pointers would compare addresses.
            if (std::string_view(suffix) != "Name" && list->size() != length) {
                return "the lists of " + std::string(category.prefix) + " are not parallel";
            }
            length = list->size();
        }
    }
    return {};
}

// A toy's counts and recent finishes from the file: by device, each device's larger count, each
// finish once. Counts the file gives without devices are those of the device named `theirDevice`.
void mergeStatistics(engine::Preferences& prefs, const std::string& saveName, const Json& file,
                     const std::string& ourDevice, const std::string& theirDevice) {
    using Counts = ToyStatistics::Counts;
    // A count the file lacks reads as 0, so a file with only some of the three totals still gives
    // a full set.
    const auto count = [&](const std::string& key) { return file.value(key, Json(0)).get<std::int32_t>(); };
    ToyStatistics::DeviceCounts theirs;
    // Counts by device take precedence: the plain totals are looked at only when the file has no
    // such entry, and totals that are all zero add no device.
    if (const auto parts = file.find(PreferenceKeys::countsKey(saveName)); parts != file.end()) {
        theirs = *ToyStatistics::parseCounts(parts->get<std::string>());
    } else if (const Counts total{count(PreferenceKeys::attemptsKey(saveName)),
                                  count(PreferenceKeys::finishesKey(saveName)),
                                  count(PreferenceKeys::faultsKey(saveName))};
               total != Counts()) {
        theirs[theirDevice] = total;
    }
    ToyStatistics::DeviceCounts ours = ToyStatistics::deviceCounts(prefs, saveName, ourDevice);
    for (const auto& [device, part] : theirs) {
        // A device not yet known here starts from zero counts and so takes the file's. With 10
        // attempts stored and 7 in the file, 10 stays. Taking the maximum instead of a sum means
        // that importing the same file again changes nothing.
        Counts& kept = ours[device];
        kept = {std::max(kept.attempts, part.attempts), std::max(kept.finishes, part.finishes),
                std::max(kept.faults, part.faults)};
    }
    ToyStatistics::storeCounts(prefs, saveName, ours);

    const std::string recentKey = PreferenceKeys::recentKey(saveName);
    if (const auto recent = file.find(recentKey); recent != file.end()) {
        // The file's finishes first: those of this device are taken to be the later ones.
        prefs.setString(recentKey, ToyStatistics::finishesText(ToyStatistics::mergedFinishes(
                                       ToyStatistics::parseFinishes(recent->get<std::string>()), theirDevice,
                                       ToyStatistics::parseFinishes(prefs.getString(recentKey)), ourDevice)));
    }
}

// A toy's grade, best time and assembled mark: the better one stays; true when the key is one of them.
bool mergeResult(engine::Preferences& prefs, const std::string& key, std::string_view suffix,
                 const Json& value) {
    if (suffix == PreferenceKeys::kOsztalyzatSuffix) {
        // Only a strictly higher rank replaces the stored grade; an equal one leaves the store
        // untouched.
        if (PreferenceKeys::gradeRank(value.get<std::string>()) >
            PreferenceKeys::gradeRank(prefs.getString(key))) {
            prefs.setString(key, value.get<std::string>());
        }
        // True even when the stored grade stayed, since the key has been dealt with and must not
        // go on to mergeChoice.
        return true;
    }
    if (suffix == PreferenceKeys::kBestTimeSuffix) {
        const float theirs = static_cast<float>(value.get<double>());
        const float ours = prefs.getFloat(key);
        // Zero or less stands for no time on either side. A stored 0 takes the file's 12.5, a
        // stored 10 keeps itself against 12.5, and a 0 from the file is never taken.
        if (theirs > 0.0f && (ours <= 0.0f || theirs < ours)) {
            prefs.setFloat(key, theirs);
        }
        return true;
    }
    if (suffix == PreferenceKeys::kKirakvaSuffix) {
        // The assembled value overwrites whatever is stored; any other value is taken only when
        // the store has no entry, so it cannot undo a mark.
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
    // The dereference relies on checkedPrefs having refused keys without a kind, and the reads
    // below on its having matched value and kind.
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

// The save names that the store, or a file's "prefs", holds statistics of.
std::set<std::string> toysWithStatistics(const Json& prefs) {
    // A toy can have up to five statistic keys. The set reduces them to one name, so callers
    // handle each toy once.
    std::set<std::string> toys;
    for (const auto& [key, value] : prefs.items()) {
        if (const auto perToy = PreferenceKeys::splitPerToyKey(key);
            perToy && isStatisticSuffix(perToy->second)) {
            toys.emplace(perToy->first);
        }
    }
    return toys;
}

// Before its counts leave this device they are stored under its id (totals from before counts were
// kept per device become its part, untold recent finishes its own), and the id with them: a file
// naming a device this store does not know as itself would count the same attempts twice on return.
bool settleStatistics(engine::Preferences& prefs) {
    const std::string device = ToyStatistics::thisDevice(prefs);
    Json all;
    // The toys are gathered from a copy of the store, so the writes in the loop do not disturb the
    // walk over its keys.
    prefs.toJson(all);
    for (const std::string& toy : toysWithStatistics(all)) {
        ToyStatistics::storeCounts(prefs, toy, ToyStatistics::deviceCounts(prefs, toy, device));
        const std::string recentKey = PreferenceKeys::recentKey(toy);
        if (prefs.hasKey(recentKey)) {
            prefs.setString(
                recentKey,
                ToyStatistics::finishesText(ToyStatistics::mergedFinishes(
                    {}, device, ToyStatistics::parseFinishes(prefs.getString(recentKey)), device)));
        }
    }
    // The result matters to exportTo, which writes no file unless the settled counts and the id
    // were stored.
    return prefs.flush();
}

// Whether `file` is one of the data folder's own files (or a copy set aside, or a temporary file of
// one), which an export must never replace.
bool isDataFile(engine::Engine& engine, const std::filesystem::path& file) {
    // With error codes the path functions report failures here instead of throwing out of the
    // export.
    std::error_code folderError;
    std::error_code targetError;
    // Both paths are resolved before they are compared, so a detour through ".." or a symbolic
    // link still matches the folder. The weak form accepts a target that does not exist yet.
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(engine.files().persistentDataDir(), folderError);
    const std::filesystem::path target = std::filesystem::weakly_canonical(file, targetError);
    if (folderError || targetError || target.parent_path() != folder) {
        return false;
    }
    const std::string name = target.filename().string();
    // Comparing only the start of the name also catches names that add an ending to the store's or
    // the save's.
    return name.starts_with(engine.prefs().filePath().filename().string()) ||
           name.starts_with(DataManager::kSaveFile);
}

}  // namespace

// Reads the live record through manager.data, so the record has to be loaded first, as exportTo
// does. Store keys that are no progress are left out.
Json ProgressFile::content(engine::Engine& engine, const DataManager& manager) {
    Json all;
    engine.prefs().toJson(all);
    Json prefs = Json::object();
    for (const auto& [key, value] : all.items()) {
        const std::optional<Kind> kind = PreferenceKeys::progressKind(key);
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
    if (isDataFile(engine, file)) {
        message = "refused to write the progress to " + file.string() +
                  ": it is one of the game's own files in its data folder";
        return false;
    }
    // Has to come before content() reads the store, or the file would carry the counts as they
    // were before settling.
    if (!settleStatistics(engine.prefs())) {
        message = "cannot write the progress file " + file.string() +
                  ": this device's counts cannot be stored first";
        return false;
    }
    manager.Load();
    const Json body = content(engine, manager);
    // The digest covers the compact dump of the content, while the file is written with an indent
    // of two. That still matches on import, because the content is parsed and dumped compactly
    // again, with its keys in sorted order both times.
    const Json document = {{"format", kFormat},
                           {"version", kVersion},
                           {"sha256", engine::sha256Hex(body.dump())},
                           {"content", body}};
    // An export killed while it wrote left its temporary file beside the target.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    engine.files().removeStaleTemporaries(folder, file.filename().string());
    if (!engine.files().writeAtomically(file, document.dump(2) + "\n")) {
        message = "cannot write the progress file " + file.string();
        return false;
    }
    message = "progress written to " + file.string();
    return true;
}

// The checks run from cheap to costly, and each relies on the ones before it. Nothing outside
// `error` is changed, so a refusal at any point leaves the game as it was.
Json ProgressFile::checkedContent(const std::string& text, std::string& error) {
    if (text.size() > kMaxBytes) {
        error = "it is larger than " + std::to_string(kMaxBytes) + " bytes";
        return nullptr;
    }
    // Measured on the raw text before a tree is built from it; the dump for the digest below calls
    // itself once per level.
    if (engine::jsonTooDeepAt(text) != std::string_view::npos) {
        error = "its lists and objects nest deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels";
        return nullptr;
    }
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& e) {
        error = std::string("it is not JSON: ") + e.what();
        return nullptr;
    }
    // The object test comes first because value() throws on anything else. A missing format reads
    // as null, which equals no text.
    if (!document.is_object() || document.value("format", Json()) != kFormat) {
        error = "it is not a toyring progress file";
        return nullptr;
    }
    const Json version = document.value("version", Json());
    // A version written as 2.0 or "2" is refused too: the parser holds those as a float and a
    // string.
    if (!version.is_number_integer() || version < 1) {
        error = "its version is not a whole number from 1";
        return nullptr;
    }
    if (version > kVersion) {
        error = "it is a progress file of version " + version.dump() + ", newer than this game's " +
                std::to_string(kVersion) + "; a newer game reads it";
        return nullptr;
    }
    const auto body = document.find("content");
    const auto digest = document.find("sha256");
    // The content is dumped again for the comparison, so different spacing in the file does no
    // harm, but a changed value does.
    if (body == document.end() || !body->is_object() || digest == document.end() ||
        *digest != engine::sha256Hex(body->dump())) {
        error = "its digest does not match its content (the file was changed or cut short)";
        return nullptr;
    }
    // Asked before the parts are used, since operator[] would insert a null for a missing one and
    // the error would then speak of a wrong type.
    for (const char* part : {"prefs", "catalogue"}) {
        if (!body->contains(part)) {
            error = std::string("its content has no \"") + part + "\"";
            return nullptr;
        }
    }
    error = checkedPrefs((*body)["prefs"]);
    // Skipped after a failure in the preferences, whose reason would otherwise be overwritten.
    if (error.empty()) {
        error = checkedCatalogue((*body)["catalogue"]);
    }
    return error.empty() ? *body : Json(nullptr);
}

// Expects a body that checkedContent has passed, and a loaded record. The preferences are changed
// but not flushed here; importText does that afterwards.
bool ProgressFile::merge(engine::Engine& engine, DataManager& manager, const Json& body,
                         const std::string& digest) {
    engine::Preferences& prefs = engine.prefs();
    const Json& filePrefs = body["prefs"];
    for (const auto& [key, value] : filePrefs.items()) {
        // Statistics are left for the loop below, because several keys of one toy have to be
        // merged together. mergeResult both merges and tells whether the key was its own; only
        // what it declines is treated as a choice.
        if (!isStatisticSuffix(suffixOf(key)) && !mergeResult(prefs, key, suffixOf(key), value)) {
            mergeChoice(prefs, key, value);
        }
    }
    const std::string ourDevice = ToyStatistics::thisDevice(prefs);
    // The name depends only on the content, so a second import of the same file meets its own
    // earlier entry, and the larger of two equal counts changes nothing.
    const std::string theirDevice = "file-" + digest.substr(0, 16);
    for (const std::string& toy : toysWithStatistics(filePrefs)) {
        mergeStatistics(prefs, toy, filePrefs, ourDevice, theirDevice);
    }

    // As a start merges the default catalogue: by position, each category gains the toys it lacks.
    PlayerData& live = *manager.data;
    const Json& catalogue = body["catalogue"];
    for (const auto& category : catalogueCategories<PlayerData>()) {
        const std::string prefix = category.prefix;
        const Json& models = catalogue[prefix + "Prefab_name"];
        // Starts behind the toys already present: with 3 live and 5 in the file, entries 3 and 4
        // are added. With as many or more live, nothing is. Each round extends all three lists,
        // which keeps them parallel.
        for (std::size_t i = (live.*category.Name).size(); i < models.size(); ++i) {
            (live.*category.Prefab_name).push_back(models[i]);
            (live.*category.Name).push_back(catalogue[prefix + "Name"][i]);
            (live.*category.Texture_name).push_back(catalogue[prefix + "Texture_name"][i]);
        }
    }
    return manager.Save();
}

ProgressFile::Imported ProgressFile::importFrom(engine::Engine& engine, DataManager& manager,
                                                const std::filesystem::path& file, std::string& message) {
    using Found = engine::Files::PlayerFile::Found;
    // The size limit is handed to the reader as well, ahead of the same check on the text in
    // checkedContent.
    const engine::Files::PlayerFile read = engine.files().readPlayerFile(file, kMaxBytes);
    if (read.found != Found::Text) {
        message = "refused the progress file " + file.string() + ": " + read.reason + "; nothing changed";
        return Imported::Refused;
    }
    return importText(engine, manager, read.text, file.string(), message);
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
    // Loaded only after the checks, so a refused file does not touch the record, and before the
    // merge, which appends to it.
    manager.Load();
    // A failed save returns before the flush below; the merged values stay in the running game.
    if (!merge(engine, manager, body, engine::sha256Hex(body.dump()))) {
        message = "merged " + source + " into the running game, but the save file could not be written";
        return Imported::Unstored;
    }
    if (!engine.prefs().flush()) {
        message = "imported " + source + ", but the preferences could not be written";
        return Imported::Unstored;
    }
    message = "progress merged from " + source;
    return Imported::Stored;
}
