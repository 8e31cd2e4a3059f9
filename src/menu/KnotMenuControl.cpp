#include "menu/KnotMenuControl.h"

#include "flow/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"

namespace {
// The save file decides between a first start and a later one; the data manager writes it.
constexpr const char* kSaveFile = "player.txt";
constexpr const char* kLastToyKey = "toys";
}  // namespace

void KnotMenuControl::describe(engine::Fields& f) {
    f.add("_gameController", _gameController);
    f.add("oldname", oldname);
    f.add("oldknot", oldknot);
    f.add("loadpossible", loadpossible);
    f.add("_directory", _directory);
    f.opText("SimpleLoadJatek", [this](const std::string& name) { SimpleLoadJatek(name); });
    f.opText("FirstLoadToy", [this](const std::string& name) { FirstLoadToy(name); });
}

void KnotMenuControl::awake() {
    // Runs before any start step, so the controller's own start already knows whether to keep
    // the tutorial hints.
    engine::Files& files = engine().files();
    _directory = files.exists(files.persistentDataDir() / kSaveFile);
    if (_gameController) {
        _gameController->tutorial = !_directory;
    }
}

void KnotMenuControl::start() {
    loadpossible = true;
    oldname.clear();
    std::string toy = engine().prefs().getString(kLastToyKey);
    if (toy.empty()) {
        toy = kDefaultToy;
    }
    FirstLoadToy(toy);
    // A stored name whose model is gone would leave the room empty at every start from now on;
    // the default toy is always shipped, so the player gets a toy and "toys" names it again.
    if (!engine().findWithTag(kToyTag) && toy != kDefaultToy) {
        engine().log().warning("KnotMenuControl: the last toy '" + toy + "' cannot be loaded; loading '" +
                               kDefaultToy + "' instead");
        FirstLoadToy(kDefaultToy);
    }
}

void KnotMenuControl::SimpleLoadJatek(const std::string& jateknev) {
    // The name comes from saved data: the engine refuses one that would leave the model folder and
    // logs a missing model; either way no toy appears.
    if (!engine().instantiateModel(kModelFolder, jateknev)) {
        engine().log().error("KnotMenuControl: no toy model '" + jateknev + "'");
    }
}

void KnotMenuControl::FirstLoadToy(const std::string& name) {
    // Nothing to remove first: at the scene start no toy stands in the room.
    engine().prefs().setString(kLastToyKey, name);
    oldname = name;
    if (_gameController) {
        _gameController->loadJatekName = name;
    }
    SimpleLoadJatek(name);
    loadpossible = false;
}
