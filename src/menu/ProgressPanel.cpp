#include "menu/ProgressPanel.h"

#include "data/DataManager.h"
#include "data/ProgressFile.h"
#include "platform/core/Engine.h"
#include "platform/i18n/Localization.h"
#include "platform/storage/Files.h"
#include "platform/ui/Label.h"

const engine::FieldTable& ProgressPanel::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<ProgressPanel>()
                                                .add("message", &ProgressPanel::message)
                                                .op("ExportProgress", &ProgressPanel::ExportProgress)
                                                .op("ImportProgress", &ProgressPanel::ImportProgress);
    return table;
}

void ProgressPanel::ExportProgress() {
    transfer(&ProgressFile::exportTo, "progress.exported", "progress.failed");
}

void ProgressPanel::ImportProgress() {
    transfer(&ProgressFile::importFrom, "progress.imported", "progress.refused");
}

void ProgressPanel::transfer(Transfer move, const char* doneKey, const char* failedKey) {
    DataManager* manager = engine().find<DataManager>();
    if (!manager) {
        engine().log().error("ProgressPanel: the room has no data manager");
        return;
    }
    const auto file = engine().files().persistentDataDir() / kFileName;
    std::string detail;
    const bool done = move(engine(), *manager, file, detail);
    if (done) {
        engine().log().info(detail);
    } else {
        engine().log().error(detail);
    }
    show(done ? doneKey : failedKey, file.string());
}

void ProgressPanel::show(const char* key, const std::string& detail) {
    engine::setText(message, engine().service<engine::Localization>().text(key) + " " + detail);
}
