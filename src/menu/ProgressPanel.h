#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/system/PlayerFiles.h"

namespace engine {
class Label;
}  // namespace engine

class DataManager;

// The menu's way to carry progress to another device: ExportProgress writes one file in the player's
// data folder and hands it to the player, ImportProgress asks the player for such a file and merges it
// in. Where the player reaches the data folder (the desktop) the file stays there; a browser downloads
// it and uploads the player's choice. The message label tells what happened in plain words of the
// current language, naming the file but not its folder's path, which goes to the log.
class ProgressPanel : public engine::Component {
    ENGINE_COMPONENT(ProgressPanel)
  public:
    static const engine::FieldTable& fields();

    // The file both buttons use, in the data folder.
    static constexpr const char* kFileName = "progress.json";
    // The name it is offered under where the player downloads it, which says whose progress it is.
    static constexpr const char* kOfferedName = "toyring-progress.json";
    // Where a message names the file, in the texts of every language.
    static constexpr const char* kFilePlaceholder = "{file}";

    void ExportProgress();
    void ImportProgress();

    engine::Ref<engine::Label> message;

  private:
    DataManager* dataManager();
    std::filesystem::path keptFile() const;
    void merge(const engine::PlayerFiles::Handed& handed);
    void report(bool done, const std::string& detail);
    void show(const char* key, const std::string& file);
};
