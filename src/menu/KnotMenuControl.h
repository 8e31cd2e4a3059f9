#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Object;
}

class GameController;

// The toy menu ("knot menu"). For now it does what the room needs to play: it decides at creation
// whether this is a first start (for the tutorial), loads the last toy at the scene start and offers
// the plain model load that the puzzle controller's restart uses.
class KnotMenuControl : public engine::Component {
    ENGINE_COMPONENT(KnotMenuControl)
  public:
    void describe(engine::Fields& f) override;
    void awake() override;
    void start() override;

    void SimpleLoadJatek(const std::string& jateknev);  // create the toy ("jatek") of that model name
    void FirstLoadToy(const std::string& name);         // the toy of the scene start

    // Where the toy models live, under the assets root.
    static constexpr const char* kModelFolder = "Jatekok";
    static constexpr const char* kDefaultToy = "elephant";
    static constexpr const char* kToyTag = "newToy";  // carried by the root of every toy model

    engine::Ref<GameController> _gameController;
    std::string oldname;                  // model name of the toy loaded last; "" until the first load
    engine::Ref<engine::Object> oldknot;  // the previous toy's root, as last found by its tag
    bool loadpossible = false;            // a toy may be loaded now
    bool _directory = false;              // the save file existed at creation: not a first start
};
