#pragma once

#include <cstddef>
#include <string>

class DefaultButtonScript;
class KnotMenuControl;
struct PlayerData;

namespace engine {
class Preferences;
}  // namespace engine

// The toy menu's category list and its way in and out: one button per category of the catalogue,
// each with toys opening its toy list, the review button after them, and the back button that
// closes the menu, on the menu's authored fields.
class CategoryList {
  public:
    explicit CategoryList(KnotMenuControl& menu) : m_(menu) {}

    void show();            // build the list from the top (CategoryListLoad)
    void backClosesMenu();  // the back button closes the menu, with the details panel (BackFromCategory)
    void openMenu();        // the menu comes in over the room and stops sends (KnotMenuOpen)

    // The progress of the category at `position` of the live record, shown as "won/total".
    struct Progress {
        std::size_t won = 0;    // toys with a medal
        std::size_t total = 0;  // toys of the category
    };
    static Progress progressOf(const PlayerData& record, std::size_t position,
                               const engine::Preferences& prefs);

  private:
    void addButton(std::size_t position, const std::string& name);
    // The category's progress on its button, shown where the category has toys to open.
    void showProgress(DefaultButtonScript& script, std::size_t position, bool hasToyList);
    // The category buttons of the list shown, with their progress as it stands now.
    void refreshProgress();
    void closeMenu();  // the back button's action on the category list

    KnotMenuControl& m_;
};
