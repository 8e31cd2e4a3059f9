#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Label;
}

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
    void show(const char* key, const std::string& detail);
};
