#include "menu/ToyLists.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "data/CatalogueCategory.h"
#include "data/DataManager.h"
#include "data/PreferenceKeys.h"
#include "menu/DefaultButtonScript.h"
#include "menu/KnotMenuControl.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/i18n/Localization.h"
#include "platform/render/Texture.h"
#include "platform/storage/Files.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Resources.h"
#include "platform/timeline/TimelinePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"

namespace {

// A list settles only after it has been laid out, so a remembered position is set again a little later.
constexpr float kScrollSettleDelay = 0.05f;

// Toy pictures are whole pictures, centred, at the usual resolution of the UI pictures.
constexpr glm::vec2 kPicturePivot{0.5f, 0.5f};
constexpr float kPicturePixelsPerUnit = 100.0f;

constexpr engine::Color kLoadedToyColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kOtherToyColor{1.0f, 1.0f, 1.0f, 1.0f};

constexpr auto kLive = catalogueCategories<PlayerData>();

// Calls `visit` on the object and every object below it that is switched on and staying in the scene.
void forEachActive(engine::Object& object, const std::function<void(engine::Object&)>& visit) {
    if (!object.activeInHierarchy() || object.destroyed()) {
        return;
    }
    visit(object);
    const auto children = object.children();
    for (const auto& child : children) {
        forEachActive(*child, visit);
    }
}

}  // namespace

// The category buttons open these lists by their position, in this order.
const ToyLists::List ToyLists::kLists[] = {
    {PreferenceKeys::kScrollCategories[0], kLive[0]}, {PreferenceKeys::kScrollCategories[1], kLive[1]},
    {PreferenceKeys::kScrollCategories[2], kLive[2]}, {PreferenceKeys::kScrollCategories[3], kLive[3]},
    {PreferenceKeys::kScrollCategories[4], kLive[4]},
};

bool ToyLists::hasToys(const List& list, const PlayerData& record) {
    return !(record.*list.lists.Prefab_name).empty();
}

void ToyLists::show(const List& list) {
    // 1. The list comes in.
    if (m_._director3) {
        m_._director3->play();
    }

    // 2. The catalogue as it is saved now.
    if (!m_.datamanager) {
        m_.engine().log().error("KnotMenuControl: no data manager to read the toys from");
        return;
    }
    m_.datamanager->Load();
    const std::shared_ptr<const PlayerData> record = m_.datamanager->data;

    // 3. Where the player last chose a toy from this list, if anywhere.
    engine::Preferences& prefs = m_.engine().prefs();
    const auto state =
        std::make_shared<const State>(State{prefs.getInt(PreferenceKeys::scrollMentesKey(list.pieceCount))});
    const float position = prefs.getFloat(PreferenceKeys::scrollPosKey(list.pieceCount));

    // 4. Buttons of the previous list go.
    m_.clearButtons();

    // 5. The three lists should be parallel; where they are not, only whole entries are shown. Each
    // toy's row is its button alone; its picture, name and medal come once it is seen.
    if (m_.defaultButton && m_.knotsContainer) {
        const std::vector<std::string>& models = (*record).*list.lists.Prefab_name;
        const std::vector<std::string>& shown = (*record).*list.lists.Name;
        const std::vector<std::string>& pictures = (*record).*list.lists.Texture_name;
        const std::size_t count = std::min({models.size(), shown.size(), pictures.size()});
        if (count != models.size() || count != shown.size() || count != pictures.size()) {
            m_.engine().log().error(std::string("KnotMenuControl: the saved lists of the ") +
                                    list.lists.prefix + "-piece toys differ in length; showing the first " +
                                    std::to_string(count));
        }
        auto rows = std::make_shared<Rows>(Rows{engine::refTo(&m_), &list, record, count, {}});
        if (const auto folder = m_.engine().resources().resolveAsset(KnotMenuControl::kPictureFolder)) {
            rows->pictureFiles = m_.engine().files().fileNames(*folder);
        }
        for (m_._index = 0; static_cast<std::size_t>(m_._index) < count; ++m_._index) {
            addButton(state, rows, static_cast<std::size_t>(m_._index));
        }
    }

    // 6. The position where the player last chose a toy from this list, or the top.
    if (m_.scroll_rect) {
        if (state->scrollmentes != 0) {
            m_.scroll_rect->setVerticalNormalizedPosition(position);
            m_.SetScrollPos(position);
        } else {
            m_.scroll_rect->setVerticalNormalizedPosition(1.0f);
        }
    }

    // 7. The back button returns to the category list.
    if (m_.backBtn) {
        m_.backBtn->onClick().removeAll();
        const engine::Ref<KnotMenuControl> self = engine::refTo(&m_);
        m_.backBtn->onClick().add([self] {
            if (self) {
                self->CategoryListLoad();
            }
        });
    }

    // 8. The loaded toy's button shows green.
    m_.ShowActualButton();
}

void ToyLists::addButton(const std::shared_ptr<const State>& state, const std::shared_ptr<const Rows>& rows,
                         std::size_t index) {
    const List& list = *rows->list;
    const std::string& model = ((*rows->record).*list.lists.Prefab_name)[index];
    engine::Button* copy = m_.copyIntoList(*m_.defaultButton, true);
    copy->object().setName(model);
    if (auto* script = copy->getComponent<DefaultButtonScript>()) {
        script->prefabname = model;
    }
    copy->object().setLaterParts(std::make_shared<const RowParts>(rows, index));
    const engine::Ref<KnotMenuControl> self = engine::refTo(&m_);
    copy->onClick().add([self, &list, state, model] {
        if (self) {
            ToyLists(*self).choose(list, *state, model);
        }
    });
}

void ToyLists::RowParts::make(engine::Object& row) const {
    if (KnotMenuControl* menu = rows_->menu.get()) {
        ToyLists(*menu).makeParts(row, *rows_, index_);
    }
}

void ToyLists::makeParts(engine::Object& row, const Rows& rows, std::size_t index) {
    const List& list = *rows.list;
    const std::vector<std::string>& models = (*rows.record).*list.lists.Prefab_name;
    const std::vector<std::string>& shown = (*rows.record).*list.lists.Name;
    const std::vector<std::string>& pictures = (*rows.record).*list.lists.Texture_name;
    engine::Button* templateButton = m_.defaultButton.get();
    auto* script = row.getComponent<DefaultButtonScript>();
    if (!templateButton || !script || index >= rows.count) {
        return;
    }
    m_.engine().instantiateChildren(templateButton->object(), row);
    if (engine::Image* image = script->kep.get()) {
        image->sprite = picture(pictures[index], rows.pictureFiles);
    }
    if (engine::Label* label = script->name_text.get()) {
        const FishingKnots* defaults = m_.datamanager ? m_.datamanager->fishing_defaultList.get() : nullptr;
        const std::string* defaultName =
            defaults ? defaults->nameOf(list.pieceCount, index, models[index]) : nullptr;
        showName(*label, models[index], shown[index], defaultName);
        label->gradientPreset = m_.gradFishing;
    }
    script->showStoredMedal();
}

void ToyLists::choose(const List& list, const State& state, const std::string& name) {
    // 1., 2. Stored on every press, also when the toy is not loaded after all.
    engine::Preferences& prefs = m_.engine().prefs();
    if (m_.scroll_rect) {
        prefs.setFloat(PreferenceKeys::scrollPosKey(list.pieceCount),
                       m_.scroll_rect->verticalNormalizedPosition());
    }
    if (state.scrollmentes == 0) {
        prefs.setInt(PreferenceKeys::scrollMentesKey(list.pieceCount), 1);
    }

    // 3. The chosen toy replaces the one in play.
    m_.LoadCsomo(name);
}

std::shared_ptr<engine::Sprite> ToyLists::picture(const std::string& picture,
                                                  const std::unordered_set<std::string>& files) {
    // The name comes from the save file: the engine refuses one that would leave the picture folder.
    if (!m_.engine().resources().resolve(KnotMenuControl::kPictureFolder, picture,
                                         KnotMenuControl::kPictureExtension)) {
        return nullptr;
    }
    const std::string path =
        std::string(KnotMenuControl::kPictureFolder) + "/" + picture + KnotMenuControl::kPictureExtension;
    // Of ten thousand toys a few are in view: a picture's file is read when its row is first drawn.
    std::shared_ptr<engine::Texture> texture = engine::Texture::loadWhenUsed(m_.engine(), path, files);
    return engine::Sprite::whole(std::move(texture), kPicturePivot, kPicturePixelsPerUnit);
}

void ToyLists::markLoadedToy() {
    if (!m_.knotsContainer) {
        return;
    }
    forEachActive(*m_.knotsContainer, [this](engine::Object& object) {
        auto* script = object.getComponent<DefaultButtonScript>();
        // Category buttons carry no toy and keep their colour.
        if (!script || script->prefabname.empty() || !script->hatter) {
            return;
        }
        script->hatter->color = script->prefabname == m_.oldname ? kLoadedToyColor : kOtherToyColor;
    });
}

void ToyLists::refreshMedals() {
    if (!m_.knotsContainer) {
        return;
    }
    // A row not yet seen shows the medal as it stands once it is.
    forEachActive(*m_.knotsContainer, [](engine::Object& object) {
        auto* script = object.getComponent<DefaultButtonScript>();
        if (script && !script->prefabname.empty() && !object.partsToCome()) {
            script->showStoredMedal();
        }
    });
}

void ToyLists::settleScroll(float position) {
    // Belongs to the menu: it does not run once the menu is switched off or gone.
    KnotMenuControl& menu = m_;
    menu.startSequence().wait(kScrollSettleDelay).then([&menu, position] {
        if (menu.scroll_rect) {
            menu.scroll_rect->setVerticalNormalizedPosition(position);
        }
    });
}

void ToyLists::showToyName(engine::TextLabel& label, const std::string& model) {
    const DataManager* manager = m_.datamanager.get();
    const FishingKnots* defaults = manager ? manager->fishing_defaultList.get() : nullptr;
    if (manager && defaults) {
        for (const auto& category : catalogueCategories<PlayerData>()) {
            const std::vector<std::string>& models = manager->data.get()->*category.Prefab_name;
            const std::vector<std::string>& names = manager->data.get()->*category.Name;
            const auto at =
                static_cast<std::size_t>(std::find(models.begin(), models.end(), model) - models.begin());
            if (at < names.size()) {
                showName(label, model, names[at], defaults->nameOf(category.pieces, at, model));
                return;
            }
        }
    }
    showName(label, model, model, &model);
}

void ToyLists::showName(engine::TextLabel& label, const std::string& model, const std::string& shown,
                        const std::string* defaultName) {
    const std::string key = KnotMenuControl::kToyNameKey + model;
    if (defaultName && *defaultName == shown && m_.engine().service<engine::Localization>().has(key)) {
        label.key = key;
    } else {
        label.setText(shown);
    }
}
