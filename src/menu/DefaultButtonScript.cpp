/*
 * Turns a toy's stored grade into the picture on its menu button. The grade word becomes a medal
 * number, and that number picks a picture from csillagok; a toy without a medal that was put
 * together gets the assembled mark instead. The stored form reads both grade and mark under keys
 * made from prefabname, so that field has to be filled first.
 */
#include "menu/DefaultButtonScript.h"

#include "data/PreferenceKeys.h"
#include "platform/core/AssetField.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"

const engine::FieldTable& DefaultButtonScript::fields() {
    static const engine::FieldTable table = engine::FieldTable::of<DefaultButtonScript>()
                                                .add("prefabname", &DefaultButtonScript::prefabname)
                                                .add("name_text", &DefaultButtonScript::name_text)
                                                .add("kep", &DefaultButtonScript::kep)
                                                .add("csillagok", &DefaultButtonScript::csillagok)
                                                .add("csillagKep", &DefaultButtonScript::csillagKep)
                                                .add("assembledMark", &DefaultButtonScript::assembledMark)
                                                .add("hatter", &DefaultButtonScript::hatter)
                                                .add("soonBadge", &DefaultButtonScript::soonBadge)
                                                .add("progressBadge", &DefaultButtonScript::progressBadge)
                                                .add("progressText", &DefaultButtonScript::progressText);
    return table;
}

// Text matching none of the three words gives kNoMedal. CategoryList counts a category's won toys
// through this same mapping, so its progress and the pictures agree on what a medal is.
DefaultButtonScript::Medal DefaultButtonScript::medalFor(std::string_view grade) {
    if (grade == PreferenceKeys::kBronze) {
        return kBronzeMedal;
    }
    if (grade == PreferenceKeys::kSilver) {
        return kSilverMedal;
    }
    return grade == PreferenceKeys::kGold ? kGoldMedal : kNoMedal;
}

void DefaultButtonScript::showMedal(std::string_view grade, bool assembled) {
    if (!csillagKep) {
        engine().log().error("DefaultButtonScript on '" + object().path() + "': 'csillagKep' is not set");
        return;
    }
    const Medal medal = medalFor(grade);
    if (medal == kNoMedal && assembled && assembledMark) {
        csillagKep->sprite = assembledMark;
        return;
    }
    // No medal is entry 0 and needs a picture too. With only two entries in csillagok, a silver
    // grade gives 2 >= 2, so it is logged and the image cleared. The size test has to come first,
    // or the index would be out of range.
    if (medal >= csillagok.size() || !csillagok[medal]) {
        engine().log().error("DefaultButtonScript on '" + object().path() + "': csillagok has no picture " +
                             std::to_string(medal));
        csillagKep->sprite.reset();
        return;
    }
    csillagKep->sprite = csillagok[medal];
}

void DefaultButtonScript::showStoredMedal() {
    const engine::Preferences& prefs = engine().prefs();
    showMedal(prefs.getString(PreferenceKeys::osztalyzatKey(prefabname)),
              prefs.getString(PreferenceKeys::kirakvaKey(prefabname)) == PreferenceKeys::kKirakva);
}
