#pragma once

#include <cstddef>
#include <string>

class KnotMenuControl;

// The toy menu's category list and its way in and out: one button per category of the catalogue,
// each with toys opening its toy list, the review button after them, and the back button that
// closes the menu, on the menu's authored fields.
class CategoryList {
  public:
    explicit CategoryList(KnotMenuControl& menu) : m_(menu) {}

    void show();            // build the list from the top (CategoryListLoad)
    void backClosesMenu();  // the back button closes the menu, with the details panel (BackFromCategory)
    void openMenu();        // the menu comes in over the room and stops sends (KnotMenuOpen)

  private:
    void addButton(std::size_t position, const std::string& name);
    void closeMenu();  // the back button's action on the category list

    KnotMenuControl& m_;
};
