/*
 * Moves saved progress out to a file and back in, and reports each outcome twice: details to the
 * log, a localised line to the label. Export writes the kept file first and offers it to the
 * player only if that worked. Import is split in two: the request returns at once, and the merge
 * runs when the player's file is handed over. Both directions look up the data manager afresh and
 * stop, with a logged error, when there is none.
 */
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
    const std::filesystem::path file = keptFile();
    std::string detail;
    const bool written = ProgressFile::exportTo(engine(), *manager, file, detail);
    // Logged before the early return, so a failed write leaves its detail in the log too.
    report(written, detail);
    if (!written) {
        show("progress.failed", file.string());
        return;
    }
    // The player is told where to find it: in the data folder, or under the name it was offered as.
    const std::optional<std::string> place = engine().service<engine::System>().offerFile(file, kOfferedName);
    // Without a place the offer counts as failed, and the message then ends with the offered name,
    // toyring-progress.json, instead of a location.
    show(place ? "progress.exported" : "progress.failed", place.value_or(kOfferedName));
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
    // Looked up again, since the manager found when the file was asked for may be gone by now.
    DataManager* manager = dataManager();
    if (!manager) {
        return;
    }
    std::string detail;
    const ProgressFile::Imported outcome =
        ProgressFile::importText(engine(), *manager, handed.text, handed.name, detail);
    // Refused and Unstored are both logged as errors; the player's message tells them apart.
    report(outcome == ProgressFile::Imported::Stored, detail);
    show(importedKey(outcome), handed.name);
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

void ProgressPanel::show(const char* key, const std::string& place) {
    engine::setText(message, engine().service<engine::Localization>().text(key) + " " + place);
}
