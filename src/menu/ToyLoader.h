#pragma once

#include <string>

class KnotMenuControl;

// Loading and switching the toy in the room for the toy menu: the toy of the scene start, a chosen
// toy replacing the one in play only once it is built and checked, the toy's name standing in the
// room, and the menu closing at once over the toy, on the menu's authored fields.
class ToyLoader {
  public:
    explicit ToyLoader(KnotMenuControl& menu) : m_(menu) {}

    void loadFirst(const std::string& name);  // the toy of the scene start (FirstLoadToy)
    void switchTo(const std::string& name);   // the chosen toy replaces the one in play (LoadCsomo)
    void backToToy();  // close the menu at once and show the toy (ImmediatelyBacktoKnots)

  private:
    void nameInRoom(const std::string& name);

    KnotMenuControl& m_;
};
