/*
 * Offers Reviews as a named operation, which passes the review link's key to LinkSettings to be
 * opened.
 */
#include "menu/ButtonOpenUrl.h"

#include "menu/LinkSettings.h"

const engine::FieldTable& ButtonOpenUrl::fields() {
    static const engine::FieldTable table =
        engine::FieldTable::of<ButtonOpenUrl>().op("Reviews", &ButtonOpenUrl::Reviews);
    return table;
}

void ButtonOpenUrl::Reviews() {
    LinkSettings::open(engine(), LinkSettings::kReview);
}
