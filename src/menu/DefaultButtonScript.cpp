#include "menu/DefaultButtonScript.h"

#include "data/PreferenceKeys.h"
#include "platform/core/AssetField.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

void DefaultButtonScript::describe(engine::Fields& f) {
    f.add("prefabname", prefabname);
    f.add("name_text", name_text);
    f.add("kep", kep);
    f.add("csillagok", csillagok);
    f.add("csillagKep", csillagKep);
    f.add("hatter", hatter);
}

DefaultButtonScript::Medal DefaultButtonScript::medalFor(std::string_view grade) {
    if (grade == PreferenceKeys::kBronze) {
        return kBronzeMedal;
    }
    if (grade == PreferenceKeys::kSilver) {
        return kSilverMedal;
    }
    return grade == PreferenceKeys::kGold ? kGoldMedal : kNoMedal;
}

void DefaultButtonScript::showMedal(std::string_view grade) {
    if (!csillagKep) {
        engine().log().error("DefaultButtonScript on '" + object().path() + "': 'csillagKep' is not set");
        return;
    }
    const Medal medal = medalFor(grade);
    if (medal >= csillagok.size() || !csillagok[medal]) {
        engine().log().error("DefaultButtonScript on '" + object().path() + "': csillagok has no picture " +
                             std::to_string(medal));
        csillagKep->sprite.reset();
        return;
    }
    csillagKep->sprite = csillagok[medal];
}
