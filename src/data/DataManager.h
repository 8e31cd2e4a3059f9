#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/AssetRef.h"
#include "data/FishingKnots.h"
#include "data/PlayerData.h"
#include "platform/core/Component.h"

namespace engine {
class Engine;
class Object;
class Preferences;
}  // namespace engine

// Keeps the live record in the save file "player.txt" in the persistent data folder: the record's
// JSON text, scrambled with the save key (the game's settings, "saveKey"), with the digest of the
// plain text under "HASH" in the preference store, so that a file edited by hand is refused. Brings
// the record up to date with the default catalogue at start-up. One per engine, kept across scene
// loads; a data manager that comes with a later load of its scene removes itself.
class DataManager : public engine::Component {
    ENGINE_COMPONENT(DataManager)
  public:
    // The engine's data manager: the first one created that is still alive, since every later one
    // removes itself when it is created. Null when there is none.
    static DataManager* instance(const engine::Engine& engine);
    // The save file's name in the persistent data folder.
    static constexpr const char* kSaveFile = "player.txt";
    // A save file larger than this is no save of the game's: it is set aside unread.
    static constexpr std::size_t kMaxSaveBytes = 1 << 20;

    // A first start: the store holds nothing of a player (no digest, no per-toy key) and there is no
    // save file. A store with progress but no usable save is a later start whose save is missing.
    static bool isFirstStart(engine::Engine& engine);
    // True when the store holds a digest or a per-toy key: progress that a first start would wipe.
    static bool holdsPlayer(const engine::Preferences& prefs);

    // The live record; every Load replaces it, so hold it only for as long as it is read.
    std::shared_ptr<PlayerData> data = std::make_shared<PlayerData>();
    AssetRef<FishingKnots> fishing_defaultList;  // the default catalogue, set in the scene

    static const engine::FieldTable& fields();
    void awake() override;
    // Retries a save that could not be written, once the preference store has changed and before
    // the frame's end flushes it: the store's results must never reach the disk without a save file,
    // or the next start, seeing no save, takes itself for a first start and clears them.
    void lateUpdate() override;

    // Writes the record and its digest as a pair (see PreferenceKeys::kPendingHash); true once both
    // are in place, false (logged) when the save could not be written and the earlier pair stands.
    bool Save();
    // Replaces the live record by the save file's, or by an empty one when the file is missing or
    // refused. Logs one line on the digest: a warning when the save is accepted, an error when not.
    // A save that is refused, unreadable or not a file is first set aside ("player.txt.corrupt-N") so
    // that the next save does not write over it; a missing save beside a player's progress is a
    // warning. A category whose three lists came out of different lengths is rebuilt from the default
    // catalogue, with the saved toys past the default's end that all three lists hold.
    void Load();
    bool firstSave();        // seeding: copies the whole default catalogue into the record, then saves
    bool UpdateKnotsSave();  // merge: appends the toys the record lacks, then saves

  private:
    static DataManager* instanceIn(const std::vector<std::shared_ptr<engine::Object>>& objects);

    bool writeSave(const std::string& saveText);
    bool storePendingHash(const std::string& digest);
    void SaveHash(const std::string& digest);
    bool VerifyHash(const std::optional<std::string>& saveText);
    // Moves the save aside and logs why with where it went, in one line that starts with `why`.
    void setAside(const std::string& why);
    bool WriteToFile(const std::string& fileName, std::string_view text);
    std::filesystem::path GetFilePath(const std::string& fileName) const;

    // After a load: a category whose three lists differ in length is rebuilt, logged once.
    void rebuildIfNotParallel(std::size_t category);
    std::optional<std::int32_t> readSaveKey();
    const FishingKnots* defaultCatalogue();
    bool usableCategory(const FishingKnots& defaults, std::size_t category);
    void copyToy(const FishingKnots& defaults, std::size_t category, std::size_t index);
    void trimThreePieceToys(const FishingKnots& defaults);

    const std::string file = kSaveFile;
    std::optional<std::int32_t> key;  // none when the settings do not give one: nothing is saved or loaded
    // The last save text that could not be written, and the store's change count at the time; none
    // once a save is written.
    struct FailedSave {
        std::string text;
        std::uint64_t atChange = 0;
    };
    std::optional<FailedSave> failedSave_;
    // Looked up in the engine's objects rather than kept in a static, so that it belongs to one engine
    // and goes with the manager's object.
    bool isInstance_ = false;
};
