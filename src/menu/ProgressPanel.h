#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Engine;
class Label;
}  // namespace engine

class DataManager;

// The menu's way to carry progress to another device on the desktop: one file in the player's data
// folder, written by ExportProgress and merged in by ImportProgress, with what happened (and where the
// file is) in the message label, in the current language.
class ProgressPanel : public engine::Component {
    ENGINE_COMPONENT(ProgressPanel)
  public:
    static const engine::FieldTable& fields();

    // The file both buttons use, in the data folder.
    static constexpr const char* kFileName = "progress.json";

    void ExportProgress();
    void ImportProgress();

    engine::Ref<engine::Label> message;

  private:
    // Both buttons' one step: run `move` on the file, log its detail and show what happened.
    using Transfer = bool (*)(engine::Engine&, DataManager&, const std::filesystem::path&, std::string&);
    void transfer(Transfer move, const char* doneKey, const char* failedKey);
    void show(const char* key, const std::string& detail);
};
