#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>

#include "data/CatalogueCategory.h"
#include "data/PlayerData.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

class KnotMenuControl;

// The toy lists of the toy menu: one button per toy of a category as the save holds it now, with its
// name, picture and medal (made once the row is seen or looked up), the loaded toy's button marked,
// and the list's scroll position remembered from the last choice, on the menu's authored fields.
class ToyLists {
  public:
    // A toy list: the live record's lists of one category and the piece count that names its scroll
    // keys ("Toys3_scrollpos"). The lists the menu offers differ in nothing else.
    struct List {
        int pieceCount;
        CatalogueCategory<PlayerData> lists;
    };
    // The toy lists of the five categories, by the position of their category button.
    static const List kLists[5];
    // A category without toys in the live record opens no list: the menu shows it as coming soon.
    static bool hasToys(const List& list, const PlayerData& record);

    explicit ToyLists(KnotMenuControl& menu) : m_(menu) {}

    void show(const List& list);  // build the list and lead its back button to the categories
    void markLoadedToy();         // the loaded toy's button green, the others white (ShowActualButton)
    // The medals of the list shown as they stand now, in place, so that the list keeps its position.
    void refreshMedals();
    void settleScroll(float position);  // the list's position again once it has settled (SetScrollPos)
    // Binds the label to the toy's name in the language tables while the saved name `shown` is the
    // default catalogue's name of the toy (`defaultName`, null when it has none); a toy renamed in the
    // save, or one the tables do not know, shows its saved name.
    void showName(engine::TextLabel& label, const std::string& model, const std::string& shown,
                  const std::string* defaultName);
    // The same for a toy named by its model alone: its saved name is looked up in the live record; a
    // toy the record does not hold (yet) shows as a shipped one.
    void showToyName(engine::TextLabel& label, const std::string& model);

  private:
    // What the buttons of one toy list share: the scroll flag as it was read when the list was built.
    struct State {
        std::int32_t scrollmentes;  // "scroll saved": 1 once a position is stored for the category
    };

    // What the rows of one list share to make their parts once they are seen: the records as they
    // were read when the list was built, and the files of the picture folder, looked at once.
    struct Rows {
        engine::Ref<KnotMenuControl> menu;
        const List* list;
        std::shared_ptr<const PlayerData> record;
        std::size_t count;  // the whole entries of the record's three lists
        std::unordered_set<std::string> pictureFiles;
    };
    // The parts (picture, name, medal) of one toy's row: made when the row is first seen or looked
    // up, so that opening a list of ten thousand toys builds the few in view.
    class RowParts : public engine::LaterParts {
      public:
        RowParts(std::shared_ptr<const Rows> rows, std::size_t index)
            : rows_(std::move(rows)), index_(index) {}
        void make(engine::Object& row) const override;

      private:
        std::shared_ptr<const Rows> rows_;
        std::size_t index_;
    };

    void addButton(const std::shared_ptr<const State>& state, const std::shared_ptr<const Rows>& rows,
                   std::size_t index);
    // The row's picture, name and medal from the template's children, filled for the toy at `index`.
    void makeParts(engine::Object& row, const Rows& rows, std::size_t index);
    // The action of a toy button: remember where the list stands, then load the toy.
    void choose(const List& list, const State& state, const std::string& name);
    // The whole picture of a toy, or null (logged) when the name is refused or the picture is missing.
    std::shared_ptr<engine::Sprite> picture(const std::string& picture,
                                            const std::unordered_set<std::string>& files);

    KnotMenuControl& m_;
};
