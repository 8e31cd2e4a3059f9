#include "data/DataManager.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "data/CatalogueCategory.h"
#include "data/PreferenceKeys.h"
#include "data/SecureHelper.h"
#include "platform/core/Engine.h"
#include "platform/storage/Files.h"
#include "platform/storage/JsonDepth.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"

namespace {

constexpr auto kLive = catalogueCategories<PlayerData>();
constexpr auto kDefault = catalogueCategories<FishingKnots>();
constexpr std::size_t kThree = 0;

const char* const kSettingsFile = "settings.json";
const char* const kSaveKeySetting = "saveKey";

bool isParallel(const FishingKnots& defaults, std::size_t category) {
    const std::size_t toys = (defaults.*kDefault[category].Prefab_name).size();
    return (defaults.*kDefault[category].Name).size() == toys &&
           (defaults.*kDefault[category].Texture_name).size() == toys;
}

}  // namespace

DataManager* DataManager::instance(const engine::Engine& engine) {
    return instanceIn(engine.roots());
}

DataManager* DataManager::instanceIn(const std::vector<std::shared_ptr<engine::Object>>& objects) {
    for (const auto& object : objects) {
        if (object->destroyed()) {
            continue;
        }
        auto* manager = object->getComponent<DataManager>();
        if (manager && manager->isInstance_) {
            return manager;
        }
        if (auto* found = instanceIn(object->children())) {
            return found;
        }
    }
    return nullptr;
}

const engine::FieldTable& DataManager::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<DataManager>()
                                                .add("fishing_defaultList", &DataManager::fishing_defaultList)
                                                .computed("data", [](const DataManager& d) { return d.data; })
                                                .op("Save", &DataManager::Save)
                                                .op("Load", &DataManager::Load)
                                                .op("firstSave", &DataManager::firstSave)
                                                .op("UpdateKnotsSave", &DataManager::UpdateKnotsSave);
    return table;
}

void DataManager::awake() {
    // A data manager brought by loading the room again finds the first one and goes, so the first
    // keeps the live record for the life of the app.
    if (instance(engine())) {
        engine().destroy(object());
        return;
    }
    isInstance_ = true;
    engine().keepAcrossLoads(object());
    key = readSaveKey();
}

bool DataManager::isFirstStart(engine::Engine& engine) {
    const engine::Files& files = engine.files();
    return !holdsPlayer(engine.prefs()) && !files.exists(files.persistentDataDir() / kSaveFile);
}

bool DataManager::holdsPlayer(const engine::Preferences& prefs) {
    return prefs.anyKey([](std::string_view stored) {
        return stored == PreferenceKeys::kHash || stored == PreferenceKeys::kPendingHash ||
               PreferenceKeys::splitPerToyKey(stored).has_value();
    });
}

std::optional<std::int32_t> DataManager::readSaveKey() {
    engine::Log& log = engine().log();
    // Resources logs a settings file that is missing or not JSON.
    const auto settings = engine().resources().loadJson(kSettingsFile);
    if (!settings) {
        log.error(std::string("no save key: cannot read the settings ") + kSettingsFile);
        return std::nullopt;
    }
    const auto setting = settings->is_object() ? settings->find(kSaveKeySetting) : settings->end();
    if (setting == settings->end() || !setting->is_number_integer() ||
        *setting < std::numeric_limits<std::int32_t>::min() ||
        *setting > std::numeric_limits<std::int32_t>::max()) {
        log.error(std::string("no save key: ") + kSettingsFile + " must give \"" + kSaveKeySetting +
                  "\" as a 32-bit whole number");
        return std::nullopt;
    }
    const auto saveKey = setting->get<std::int32_t>();
    if (!SecureHelper::KeepsEveryText(saveKey)) {
        log.error(std::string("no save key: ") + kSettingsFile + " gives \"" + kSaveKeySetting + "\" " +
                  std::to_string(saveKey) +
                  ", which turns some characters into lone UTF-16 surrogates that the save file cannot "
                  "hold; its low 16 bits must be below 1024");
        return std::nullopt;
    }
    return saveKey;
}

bool DataManager::Save() {
    if (!key) {
        engine().log().error("cannot save " + file + ": there is no save key in the settings");
        return false;
    }
    return writeSave(data->toJsonText());
}

bool DataManager::writeSave(const std::string& saveText) {
    const std::optional<std::string> scrambled = SecureHelper::EncryptDecrypt(saveText, *key);
    if (!scrambled) {
        engine().log().error("cannot save " + file + ": the record is not UTF-8 text");
        return false;
    }
    // The new digest reaches the disk before the file does, and "HASH" keeps the old one until the
    // file is in place: at any moment the file on the disk matches one of the two.
    const std::string digest = SecureHelper::Hash(saveText);
    if (!storePendingHash(digest) || !WriteToFile(file, *scrambled)) {
        engine().prefs().deleteKey(PreferenceKeys::kPendingHash);
        failedSave_ = FailedSave{saveText, engine().prefs().changeCount()};
        return false;
    }
    failedSave_.reset();
    SaveHash(digest);
    return true;
}

bool DataManager::storePendingHash(const std::string& digest) {
    engine::Preferences& prefs = engine().prefs();
    prefs.setString(PreferenceKeys::kPendingHash, digest);
    if (!prefs.flush()) {
        engine().log().error("cannot save " + GetFilePath(file).string() +
                             ": its digest cannot be stored first; the earlier save stays");
        return false;
    }
    return true;
}

void DataManager::lateUpdate() {
    // Once per change rather than every frame: a disk that stays full is logged once a change. The
    // record that failed is written, not the live one: a Load since may have emptied that.
    if (!failedSave_ || failedSave_->atChange == engine().prefs().changeCount()) {
        return;
    }
    const std::string saveText = std::move(failedSave_->text);
    failedSave_.reset();
    writeSave(saveText);
}

void DataManager::Load() {
    // The new record is live before anything is read: a save that is refused leaves it empty.
    data = std::make_shared<PlayerData>();
    if (!key) {
        engine().log().error("cannot load " + file + ": there is no save key in the settings");
        return;
    }
    const std::string path = GetFilePath(file).string();
    using Found = engine::Files::PlayerFile::Found;
    const engine::Files::PlayerFile read = engine().files().readPlayerFile(GetFilePath(file), kMaxSaveBytes);
    if (read.found == Found::Missing && holdsPlayer(engine().prefs())) {
        engine().log().warning("no save file at " + path +
                               " beside the player's progress; the progress is kept and the save is made "
                               "anew from the default catalogue");
        return;
    }
    if (read.found != Found::Text && read.found != Found::Missing) {
        setAside("cannot read the save " + path + " (" + read.reason + ")");
        return;
    }
    const std::optional<std::string> saveText = SecureHelper::EncryptDecrypt(read.text, *key);
    if (!VerifyHash(saveText)) {
        return;
    }
    if (!saveText) {
        setAside(path + " does not unscramble to UTF-8 text");
        return;
    }
    if (saveText->empty()) {
        return;
    }
    if (engine::jsonTooDeepAt(*saveText) != std::string_view::npos) {
        setAside(path + " nests lists deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels");
        return;
    }
    const PlayerData::Applied applied = data->overwriteFromJson(*saveText);
    if (!applied.object) {
        setAside(path + ": " + applied.problems.front());
        return;
    }
    for (const std::string& problem : applied.problems) {
        engine().log().error(path + ": " + problem);
    }
    for (std::size_t category = 0; category < kLive.size(); ++category) {
        rebuildIfNotParallel(category);
    }
}

void DataManager::setAside(const std::string& why) {
    std::string error;
    const std::optional<std::filesystem::path> aside = engine().files().setAside(GetFilePath(file), error);
    engine().log().error(why + (aside ? "; moved it to " + aside->string() : "; " + error) +
                         ", and the save is made anew from the default catalogue");
}

void DataManager::rebuildIfNotParallel(std::size_t category) {
    const CatalogueCategory<PlayerData>& lists = kLive[category];
    PlayerData& live = *data;
    const std::size_t names = (live.*lists.Name).size();
    const std::size_t models = (live.*lists.Prefab_name).size();
    const std::size_t pictures = (live.*lists.Texture_name).size();
    if (names == models && models == pictures) {
        return;
    }
    // Lists out of step cannot say which toy an entry belongs to, and the merge, which goes by
    // position, would save them so for good. The default catalogue is the category's known good
    // state; a saved toy past its end stays only where all three lists still hold it.
    std::vector<std::string> rebuilt[3];
    const FishingKnots* defaults = fishing_defaultList.get();
    if (defaults && isParallel(*defaults, category)) {
        rebuilt[0] = defaults->*kDefault[category].Name;
        rebuilt[1] = defaults->*kDefault[category].Prefab_name;
        rebuilt[2] = defaults->*kDefault[category].Texture_name;
    }
    const std::size_t fromDefault = rebuilt[1].size();
    const std::size_t whole = std::min({names, models, pictures});
    for (std::size_t i = fromDefault; i < whole; ++i) {
        rebuilt[0].push_back((live.*lists.Name)[i]);
        rebuilt[1].push_back((live.*lists.Prefab_name)[i]);
        rebuilt[2].push_back((live.*lists.Texture_name)[i]);
    }
    live.*lists.Name = std::move(rebuilt[0]);
    live.*lists.Prefab_name = std::move(rebuilt[1]);
    live.*lists.Texture_name = std::move(rebuilt[2]);
    engine().log().error(GetFilePath(file).string() + ": the lists of " + lists.prefix +
                         " are not parallel (Name " + std::to_string(names) + ", Prefab_name " +
                         std::to_string(models) + ", Texture_name " + std::to_string(pictures) +
                         "); rebuilt " + std::to_string(fromDefault) +
                         " toys from the default catalogue and kept " +
                         std::to_string(whole > fromDefault ? whole - fromDefault : 0) + " saved beyond it");
}

void DataManager::SaveHash(const std::string& digest) {
    engine::Preferences& prefs = engine().prefs();
    prefs.setString(PreferenceKeys::kHash, digest);
    prefs.deleteKey(PreferenceKeys::kPendingHash);
}

bool DataManager::VerifyHash(const std::optional<std::string>& saveText) {
    engine::Log& log = engine().log();
    engine::Preferences& prefs = engine().prefs();
    const std::string stored = prefs.getString(PreferenceKeys::kHash, PreferenceKeys::kNoHash);
    const std::string pending = prefs.getString(PreferenceKeys::kPendingHash);
    // A file that does not unscramble to text matches no digest.
    const std::string digest = saveText ? SecureHelper::Hash(*saveText) : std::string();
    if (saveText && (digest == stored || digest == pending)) {
        // A save killed between its two writes is finished here: the file is the pending one.
        if (digest == pending) {
            SaveHash(digest);
        }
        log.warning("Valid Hash, save accepted");
        return true;
    }
    if (stored == PreferenceKeys::kNoHash && pending.empty()) {
        log.warning("No Hash stored, save accepted unchecked");
        return true;
    }
    log.error("Invalid Hash, data modified");
    setAside(GetFilePath(file).string() + " does not match its digest");
    return false;
}

bool DataManager::WriteToFile(const std::string& fileName, std::string_view text) {
    // A temporary file renamed over the save: a failed or interrupted write never leaves half a file.
    return engine().files().writeAtomically(GetFilePath(fileName), text);
}

std::filesystem::path DataManager::GetFilePath(const std::string& fileName) const {
    return engine().files().persistentDataDir() / fileName;
}

bool DataManager::firstSave() {
    if (const FishingKnots* defaults = defaultCatalogue()) {
        for (std::size_t category = 0; category < kDefault.size(); ++category) {
            if (!usableCategory(*defaults, category)) {
                continue;
            }
            for (std::size_t i = 0; i < (defaults->*kDefault[category].Prefab_name).size(); ++i) {
                copyToy(*defaults, category, i);
            }
        }
    }
    return Save();
}

bool DataManager::UpdateKnotsSave() {
    if (const FishingKnots* defaults = defaultCatalogue()) {
        for (std::size_t category = 0; category < kDefault.size(); ++category) {
            if (!usableCategory(*defaults, category)) {
                continue;
            }
            // By position alone: the default catalogue only ever grows at the end of a category, so
            // the toys the record lacks are those past its end. Saved entries are never replaced.
            const std::vector<std::string>& liveNames = data.get()->*kLive[category].Name;
            for (std::size_t i = 0; i < (defaults->*kDefault[category].Prefab_name).size(); ++i) {
                if (i >= liveNames.size()) {
                    copyToy(*defaults, category, i);
                }
            }
        }
        trimThreePieceToys(*defaults);
    }
    return Save();
}

const FishingKnots* DataManager::defaultCatalogue() {
    if (!fishing_defaultList) {
        engine().log().error("no default catalogue (fishing_defaultList) is set; no toy is copied");
    }
    return fishing_defaultList.get();
}

bool DataManager::usableCategory(const FishingKnots& defaults, std::size_t category) {
    if (isParallel(defaults, category)) {
        return true;
    }
    const std::string prefix = kDefault[category].prefix;
    engine().log().error(
        fishing_defaultList.path() + ": the lists of " + prefix + " are not parallel (Name " +
        std::to_string((defaults.*kDefault[category].Name).size()) + ", Prefab_name " +
        std::to_string((defaults.*kDefault[category].Prefab_name).size()) + ", Texture_name " +
        std::to_string((defaults.*kDefault[category].Texture_name).size()) +
        "); none of its toys is copied and the saved ones stay as they are");
    return false;
}

void DataManager::copyToy(const FishingKnots& defaults, std::size_t category, std::size_t index) {
    const CatalogueCategory<FishingKnots>& from = kDefault[category];
    const CatalogueCategory<PlayerData>& to = kLive[category];
    PlayerData& live = *data;
    (live.*to.Prefab_name).push_back((defaults.*from.Prefab_name)[index]);
    (live.*to.Name).push_back((defaults.*from.Name)[index]);
    (live.*to.Texture_name).push_back((defaults.*from.Texture_name)[index]);
}

void DataManager::trimThreePieceToys(const FishingKnots& defaults) {
    // Only the three-piece toys are cut back to the default catalogue; other categories keep every
    // saved toy. A category that is not parallel was reported by the walk and stays as saved.
    const std::size_t keep = defaults.ThreePrefab_name.size();
    if (!isParallel(defaults, kThree) || keep >= data->ThreePrefab_name.size()) {
        return;
    }
    for (std::vector<std::string>* list :
         {&data->ThreePrefab_name, &data->ThreeName, &data->ThreeTexture_name}) {
        if (list->size() > keep) {
            list->resize(keep);
        }
    }
}
