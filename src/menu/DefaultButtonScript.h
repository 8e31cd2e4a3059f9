#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Image;
class Object;
class Label;
class Sprite;
}  // namespace engine

// A button of the menu's list: a category or a toy. The menu fills the template's fields and copies
// it into the list, so the copy carries them; the button's action is given by the menu.
class DefaultButtonScript : public engine::Component {
    ENGINE_COMPONENT(DefaultButtonScript)
  public:
    // Medal pictures by grade, in the order csillagok holds them ("csillag": star).
    enum Medal : std::size_t {
        kNoMedal = 0,
        kBronzeMedal = 1,
        kSilverMedal = 2,
        kGoldMedal = 3,
        kMedalCount = 4
    };

    static const engine::FieldTable& fields();

    // The medal of a stored grade: only the exact lower-case grade words earn one.
    static Medal medalFor(std::string_view grade);
    // Shows the medal of `grade` on csillagKep; a toy put together without a medal shows the assembled
    // mark instead of the empty socket of a toy never finished. A medal picture the scene left out shows
    // none, logged, so that a wrong medal is never shown in its place.
    void showMedal(std::string_view grade, bool assembled = false);
    // Shows the medal and mark the preference store holds for this button's toy now.
    void showStoredMedal();

    std::string prefabname;                // model name of the toy; "" on a category button
    engine::Ref<engine::Label> name_text;  // the name shown on the button
    engine::Ref<engine::Image> kep;        // the toy's or category's picture ("kép")
    std::vector<std::shared_ptr<engine::Sprite>> csillagok =
        std::vector<std::shared_ptr<engine::Sprite>>(kMedalCount);
    engine::Ref<engine::Image> csillagKep;          // shows the medal
    std::shared_ptr<engine::Sprite> assembledMark;  // shown for a toy finished without a medal
    engine::Ref<engine::Image> hatter;              // background ("háttér"), tinted to mark the loaded toy
    // On a category button: shown when the category has no toy list yet, so that a button that opens
    // nothing says so.
    engine::Ref<engine::Object> soonBadge;
    // On a category button: its progress, "N/M" in progressText (the toys of the category with a
    // medal, and all of them), beside a star.
    engine::Ref<engine::Object> progressBadge;
    engine::Ref<engine::Label> progressText;
};
