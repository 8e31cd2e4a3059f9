/*
 * Settles the stored preference and a run's override into one answer, spotting a new choice by
 * comparing stored values.
 */
#include "platform/render/GraphicsSettings.h"

#include "platform/core/Engine.h"
#include "platform/storage/Preferences.h"

namespace engine {

GraphicsSettings::GraphicsSettings(Engine& engine) : engine_(engine) {}

void GraphicsSettings::overrideFor(bool detailed) {
    override_ = detailed;
    storedAtOverride_ = engine_.prefs().getInt(kKey, kDetailed);
}

void GraphicsSettings::choose(bool detailed) {
    // Cleared here because storing the value the key already held would not look like a change to
    // detailed().
    override_.reset();
    engine_.prefs().setInt(kKey, detailed ? kDetailed : kSimple);
}

bool GraphicsSettings::detailed() {
    const int stored = engine_.prefs().getInt(kKey, kDetailed);
    if (override_ && stored != storedAtOverride_) {
        override_.reset();  // the player chose since the run began: the choice wins
    }
    return override_.value_or(stored != kSimple);
}

}  // namespace engine
