#include "menu/ProgressPanel.h"

#include "data/DataManager.h"
#include "data/ProgressFile.h"
#include "platform/core/Engine.h"
#include "platform/i18n/Localization.h"
#include "platform/storage/Files.h"
#include "platform/system/System.h"
#include "platform/ui/Label.h"

namespace {

const char* importedKey(ProgressFile::Imported outcome) {
    switch (outcome) {
        case ProgressFile::Imported::Stored:
            return "progress.imported";
        case ProgressFile::Imported::Refused:
            return "progress.refused";
        case ProgressFile::Imported::Unstored:
            return "progress.unstored";
    }
    // Reached only by a value outside the three cases; it reads as refused, so the player is never
    // told that such an import succeeded.
    return "progress.refused";
}

}  // namespace

const engine::FieldTable& ProgressPanel::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<ProgressPanel>()
                                                .add("message", &ProgressPanel::message)
                                                .op("ExportProgress", &ProgressPanel::ExportProgress)
                                                .op("ImportProgress", &ProgressPanel::ImportProgress);
    return table;
}

void ProgressPanel::ExportProgress() {
    DataManager* manager = dataManager();
    if (!manager) {
        return;
    }
    // The full path goes to the log only; the player reads the file's name and where it went.
    const std::filesystem::path file = keptFile();
    std::string detail;
    const bool written = ProgressFile::exportTo(engine(), *manager, file, detail);
    report(written, detail);
    if (!written) {
        show("progress.failed", kFileName);
        return;
    }
    const std::optional<std::string> place = engine().service<engine::System>().offerFile(file, kOfferedName);
    if (!place) {
        show("progress.failed", kOfferedName);
        return;
    }
    // A platform that hands nothing over keeps the file in the game's folder, under its own name.
    const bool keptInFolder = *place == file.string();
    show(keptInFolder ? "progress.savedInFolder" : "progress.savedDownload",
         keptInFolder ? kFileName : *place);
}

void ProgressPanel::ImportProgress() {
    // Checked before asking, so the player is not made to pick a file that nothing could take in.
    if (!dataManager()) {
        return;
    }
    // The answer may come frames later, when the menu may be gone.
    const engine::Ref<ProgressPanel> self = engine::refTo(this);
    engine().service<engine::System>().askForFile(keptFile(),
                                                  [self](const engine::PlayerFiles::Handed& handed) {
                                                      if (ProgressPanel* panel = self.get()) {
                                                          panel->merge(handed);
                                                      }
                                                  });
}

void ProgressPanel::merge(const engine::PlayerFiles::Handed& handed) {
    DataManager* manager = dataManager();
    if (!manager) {
        return;
    }
    std::string detail;
    const ProgressFile::Imported outcome =
        ProgressFile::importText(engine(), *manager, handed.text, handed.name, detail);
    report(outcome == ProgressFile::Imported::Stored, detail);
    // The desktop hands over the kept file by its path; the player chose it by its name.
    show(importedKey(outcome), std::filesystem::path(handed.name).filename().string());
}

DataManager* ProgressPanel::dataManager() {
    DataManager* manager = engine().find<DataManager>();
    if (!manager) {
        engine().log().error("ProgressPanel: the room has no data manager");
    }
    return manager;
}

std::filesystem::path ProgressPanel::keptFile() const {
    return engine().files().persistentDataDir() / kFileName;
}

void ProgressPanel::report(bool done, const std::string& detail) {
    if (done) {
        engine().log().info(detail);
    } else {
        engine().log().error(detail);
    }
}

void ProgressPanel::show(const char* key, const std::string& file) {
    // The file's name goes where the language puts it, so each language keeps its own word order.
    std::string text = engine().service<engine::Localization>().text(key);
    if (const std::size_t at = text.find(kFilePlaceholder); at != std::string::npos) {
        text.replace(at, std::string_view(kFilePlaceholder).size(), file);
    }
    engine::setText(message, text);
}
