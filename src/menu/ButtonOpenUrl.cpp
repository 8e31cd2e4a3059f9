#include "menu/ButtonOpenUrl.h"

#include "menu/LinkSettings.h"

void ButtonOpenUrl::describe(engine::Fields& f) {
    f.op("Reviews", [this] { Reviews(); });
}

void ButtonOpenUrl::Reviews() {
    LinkSettings::open(engine(), LinkSettings::kReview);
}
