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
    DataManager* manager = engine().find<DataManager>();
    if (!manager) {
        engine().log().error("ProgressPanel: the room has no data manager");
        return;
    }
    const auto file = engine().files().persistentDataDir() / kFileName;
    std::string detail;
    const bool done = ProgressFile::exportTo(engine(), *manager, file, detail);
    engine().log().warning(detail);
    show(done ? "progress.exported" : "progress.failed", file.string());
}

void ProgressPanel::ImportProgress() {
    DataManager* manager = engine().find<DataManager>();
    if (!manager) {
        engine().log().error("ProgressPanel: the room has no data manager");
        return;
    }
    const auto file = engine().files().persistentDataDir() / kFileName;
    std::string detail;
    const bool done = ProgressFile::importFrom(engine(), *manager, file, detail);
    if (!done) {
        engine().log().error(detail);
    }
    show(done ? "progress.imported" : "progress.refused", file.string());
}

void ProgressPanel::show(const char* key, const std::string& detail) {
    engine::setText(message, engine().service<engine::Localization>().text(key) + " " + detail);
}
