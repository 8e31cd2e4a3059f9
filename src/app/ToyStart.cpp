#include "app/ToyStart.h"

#include "data/PreferenceKeys.h"
#include "menu/KnotMenuControl.h"
#include "platform/core/Engine.h"
#include "platform/storage/Preferences.h"

bool ToyStart::choose(engine::Engine& engine, const std::string& name) {
    // Built and checked here and dropped: the room's own start then loads it as the toy chosen last,
    // the way every start does, with the menu closed as every start has it.
    if (!engine.prepareModel(KnotMenuControl::kModelFolder, name)) {
        return false;
    }
    engine.prefs().setString(PreferenceKeys::kToys, name);
    return true;
}
